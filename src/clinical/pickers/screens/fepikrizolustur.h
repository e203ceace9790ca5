#pragma once
// The epikriz composer "Epikriz Oluşturma": the phrase list with its search
// line, the edit box `deger`, "Ekle" and "Kapat", and the three key hints.
#include "src/clinical/pickers/fepikrizolusturlogic.h"
#include "src/platform/ui/screen.h"

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;

namespace core {
class Session;
}

namespace clinical {

class PhraseListModel;

class Fepikrizolustur : public ui::Screen {
    Q_OBJECT
public:
    explicit Fepikrizolustur(core::Session& session, QWidget* parent = nullptr);
    FepikrizolusturLogic& logic() { return m_logic; }
    // The text of the edit box, trimmed, as the composer was last closed.
    const QString& result() const { return m_result; }

    QListView* liste() const { return m_liste; }
    QLabel* arama() const { return m_arama; }
    QPlainTextEdit* deger() const { return m_deger; }
    QPushButton* ekleButton() const { return m_ekle; }

    void done(int r) override;

protected:
    void formShow() override;
    bool formKeyDown(QWidget* target, QKeyEvent* e) override;

private:
    void chooseCurrent(bool refilter);
    void showDeger();

    FepikrizolusturLogic& m_logic;
    PhraseListModel* m_model;
    QListView* m_liste;
    QLabel* m_arama;
    QPlainTextEdit* m_deger;
    QPushButton* m_ekle;
    QPushButton* m_kapat;
    QString m_result;
    bool m_showing = false;
};

} // namespace clinical
