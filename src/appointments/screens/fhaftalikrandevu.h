/*
 * Declares the weekly planner screen. It exposes its logic, grid, dialog and input widgets through
 * getters, and redraws the grid on each reload through showWeek.
 */
#pragma once
// The weekly planner "Haftalık Randevu Bilgileri".
#include "src/appointments/fhaftalikrandevulogic.h"
#include "src/appointments/screens/bookview.h"
#include "src/platform/ui/screen.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace appointments {

class Frandevubilgihaftalik;

class Fhaftalikrandevu : public ui::Screen {
    Q_OBJECT
public:
    explicit Fhaftalikrandevu(core::Session& session, QWidget* parent = nullptr);

    FhaftalikrandevuLogic& logic() { return m_logic; }
    planner::PlannerWidget* planner1() const { return m_view.planner(); }
    Frandevubilgihaftalik* dialog() const { return m_dialog; }
    QComboBox* ldoktor() const { return m_doktor; }
    QDateEdit* tarih1() const { return m_tarih1; }
    QLineEdit* tarih2() const { return m_tarih2; }
    QLineEdit* toplam() const { return m_view.toplam(); }
    QLabel* warningLine() const { return m_view.warningLine(); }
    // "&Randevular": the choices on the screen, then reload.
    void randevular();

protected:
    void formShow() override;
    void done(int r) override;

private:
    void showWeek();

    // Declared before m_view, so it is set first. The constructor builds m_view from it.
    FhaftalikrandevuLogic& m_logic;
    QComboBox* m_doktor;
    QDateEdit* m_tarih1;
    QLineEdit* m_tarih2;
    QPushButton* m_randevular;
    QPushButton* m_kapat;
    // Bound in the constructor to a BookView made with new and parented to the screen.
    BookView& m_view;
    Frandevubilgihaftalik* m_dialog;
};

} // namespace appointments
