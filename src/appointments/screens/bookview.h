#pragma once
// What the appointment book and the weekly planner show alike: the grid, the
// warning line under it and the count, kept in step with the screen's book.
// New appointments over free cells and double-clicked blocks open the
// appointment dialog; a dragged column width is stored for the next time.
#include "src/appointments/plannerbook.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;

namespace planner {
class PlannerWidget;
}

namespace appointments {

class Frandevubilgi;

class BookView : public QObject {
    Q_OBJECT
public:
    // The widgets are made as children of `screen`; the screen lays them out.
    BookView(PlannerBook& book, QWidget* screen);
    void setDialog(Frandevubilgi* dialog) { m_dialog = dialog; }

    planner::PlannerWidget* planner() const { return m_planner; }
    QLabel* warningLine() const { return m_warning; }
    QLineEdit* toplam() const { return m_toplam; }

    // Shows the book's last reload: its cell length, width, columns and blocks.
    void showBook(const QStringList& headers);
    // A new appointment over free cells, then its dialog.
    void createOver(int column, const planner::CellSpan& cells);

private:
    PlannerBook& m_book;
    planner::PlannerWidget* m_planner;
    QLabel* m_warning;
    QLineEdit* m_toplam;
    Frandevubilgi* m_dialog = nullptr;
};

} // namespace appointments
