#pragma once
// The users screen "Kullanıcı Tanımları".
#include "src/core/fkullanicitanimlogic.h"
#include "src/platform/ui/screen.h"
#include "fields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataBinder;
class DatasetGrid;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
} // namespace ui

namespace core {

class Fkullanicitanim : public ui::Screen {
    Q_OBJECT
public:
    explicit Fkullanicitanim(Session& session, QWidget* parent = nullptr);

    FkullanicitanimLogic& logic() { return m_logic; }
    ui::DatasetGrid* grid() const { return m_grid; }
    ui::DbEdit* kulnoEdit() const { return edit(fields::TKULLANICI::KULNO); }
    ui::DbEdit* kuladsoyEdit() const { return edit(fields::TKULLANICI::KULADSOY); }
    ui::DbEdit* kuladiEdit() const { return edit(fields::TKULLANICI::KULADI); }
    ui::DbEdit* sifreEdit() const { return edit(fields::TKULLANICI::KULSIFRE); }
    QLineEdit* yenidenSifreEdit() const { return m_yenidenSifre; }
    ui::DbCheckBox* aktifCheck() const;
    ui::DbLookupCombo* servisCombo() const;
    ui::DbLookupCombo* doktorCombo() const;
    QPushButton* yeniButton() const { return m_yeni; }
    QPushButton* silButton() const { return m_sil; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* vazgecButton() const { return m_vazgec; }

protected:
    void formShow() override;

private:
    void showState();
    ui::DbEdit* edit(const QString& field) const;

    Session& m_s;
    FkullanicitanimLogic& m_logic;
    ui::DatasetGrid* m_grid;
    QLineEdit* m_yenidenSifre;
    QPushButton* m_yeni;
    QPushButton* m_sil;
    QPushButton* m_kaydet;
    QPushButton* m_vazgec;
};

} // namespace core
