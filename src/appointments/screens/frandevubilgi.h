#pragma once
// The appointment dialog "Randevu Bilgisi" of the appointment book, and its twin
// "Randevu Bilgi" of the weekly planner (Frandevubilgihaftalik).
#include "src/appointments/frandevubilgilogic.h"
#include "src/platform/ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace appointments {

class Frandevubilgi : public ui::Screen {
    Q_OBJECT
public:
    Frandevubilgi(core::Session& session, PlannerBook& book, QWidget* parent = nullptr);

    FrandevubilgiLogic& logic() { return m_logic; }
    // Shows the dialog for an appointment and returns when it has closed.
    void openFor(const QString& key);
    // Loads the appointment into the editors without showing the dialog (tests).
    bool load(const QString& key);

    QLineEdit* adi() const { return m_adi; }
    QLineEdit* soyadi() const { return m_soyadi; }
    QPlainTextEdit* aciklama() const { return m_aciklama; }
    QComboBox* durum() const { return m_durum; }
    QTimeEdit* baslangic() const { return m_baslangic; }
    QTimeEdit* bitis() const { return m_bitis; }
    QLabel* warningLine() const { return m_warning; }
    QPushButton* iptalButton() const { return m_iptal; }
    QPushButton* kaydetButton() const { return m_kaydet; }
    QPushButton* kapatButton() const { return m_kapat; }
    QToolButton* startUp() const { return m_startUp; }
    QToolButton* endDown() const { return m_endDown; }

    void done(int r) override;

protected:
    Frandevubilgi(core::Session& session, PlannerBook& book, const ui::ScreenSetup& setup, QWidget* parent);
    // Each opening starts in "Adı", whichever field had the focus last time.
    void formShow() override;

private:
    void build();
    void showRow();

    FrandevubilgiLogic& m_logic;
    QLineEdit* m_tarih = nullptr;
    QTimeEdit* m_baslangic = nullptr;
    QTimeEdit* m_bitis = nullptr;
    QToolButton* m_startUp = nullptr;
    QToolButton* m_startDown = nullptr;
    QToolButton* m_endUp = nullptr;
    QToolButton* m_endDown = nullptr;
    QLineEdit* m_adi = nullptr;
    QLineEdit* m_soyadi = nullptr;
    QPlainTextEdit* m_aciklama = nullptr;
    QComboBox* m_durum = nullptr;
    QLineEdit* m_ranAlan = nullptr;
    QLineEdit* m_ranVerilis = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_iptal = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_kapat = nullptr;
    bool m_loading = false;
    bool m_closing = false;
};

// The weekly planner's dialog: the same fields and rules, its own name and caption.
class Frandevubilgihaftalik : public Frandevubilgi {
    Q_OBJECT
public:
    Frandevubilgihaftalik(core::Session& session, PlannerBook& book, QWidget* parent = nullptr);
};

} // namespace appointments
