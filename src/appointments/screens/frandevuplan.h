/*
 * Declares the appointment book screen. It holds references to the session, the logic and its
 * BookView, plus widget pointers created in the constructor. The planner, total and warning
 * accessors read through the BookView.
 */
#pragma once
// The appointment book "Randevu İşlemleri".
#include "src/appointments/frandevuplanlogic.h"
#include "src/appointments/screens/bookview.h"
#include "src/platform/ui/screen.h"

class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;

namespace planner {
class PlannerWidget;
}
namespace ui {
class DatasetGrid;
}

namespace appointments {

class Frandevubilgi;

class Frandevuplan : public ui::Screen {
    Q_OBJECT
public:
    explicit Frandevuplan(core::Session& session, QWidget* parent = nullptr);

    FrandevuplanLogic& logic() { return m_logic; }
    // Reads the planner through m_view. m_planner holds the same pointer, taken from m_view in the
    // constructor.
    planner::PlannerWidget* planner1() const { return m_view.planner(); }
    Frandevubilgi* dialog() const { return m_dialog; }
    QComboBox* lservis() const { return m_servis; }
    QLineEdit* toplam() const { return m_view.toplam(); }
    QLabel* tarih() const { return m_tarih; }
    ui::DatasetGrid* cliste() const { return m_liste; }
    QLabel* warningLine() const { return m_view.warningLine(); }

    // The pop-up menu's commands.
    void kopyala();
    void yapistir();
    void sutunGenisligi();

protected:
    void formShow() override;

private:
    void fillClinics();
    void showBook();
    void popup(const QPoint& globalPos);

    core::Session& m_session;
    FrandevuplanLogic& m_logic;
    QCalendarWidget* m_takvim;
    QLabel* m_tarih;
    QComboBox* m_servis;
    QPushButton* m_randevular;
    ui::DatasetGrid* m_liste;
    BookView& m_view;
    // Must stay declared after m_view, because the constructor initialises it from m_view.
    planner::PlannerWidget* m_planner;
    Frandevubilgi* m_dialog;
};

} // namespace appointments
