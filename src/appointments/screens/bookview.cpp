/*
 * Builds the grid, the warning label and the read-only count field as children of the screen, and
 * wires them both ways to a PlannerBook. The book's signals update the widgets. The grid's
 * requests become book writes or dialog opens. showBook redraws everything after a reload, while
 * blockUpdated and blockRemoved change single blocks in between.
 */
#include "src/appointments/screens/bookview.h"

#include "src/appointments/screens/frandevubilgi.h"
#include "src/platform/planner/plannerwidget.h"

#include <QLabel>
#include <QLineEdit>

namespace appointments {

BookView::BookView(PlannerBook& book, QWidget* screen) : QObject(screen), m_book(book)
{
    m_planner = new planner::PlannerWidget(screen);
    m_planner->setObjectName(QStringLiteral("planner1"));
    m_warning = new QLabel(screen);
    m_warning->setObjectName(QStringLiteral("uyari"));
    m_warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_warning->setVisible(false);
    m_toplam = new QLineEdit(screen);
    m_toplam->setObjectName(QStringLiteral("toplam"));
    m_toplam->setReadOnly(true);
    m_toplam->setMaximumWidth(90);

    // The tool tip is set only for a failed count, where it carries the server's reason. Any other
    // count clears it.
    connect(&book, &PlannerBook::toplamChanged, this, [this, &book](int n) {
        m_toplam->setText(PlannerBook::toplamText(n));
        m_toplam->setToolTip(n == PlannerBook::kCountFailed
                                 ? QStringLiteral("Randevu sayısı okunamadı; \u201cRandevular\u201d ile yeniden "
                                                  "deneyin.\n%1")
                                       .arg(book.countFailure())
                                 : QString());
    });
    connect(&book, &PlannerBook::blockUpdated, m_planner, &planner::PlannerWidget::setBlock);
    connect(&book, &PlannerBook::blockRemoved, m_planner, &planner::PlannerWidget::removeBlock);
    connect(&book, &PlannerBook::columnWidthChanged, m_planner, &planner::PlannerWidget::setColumnWidth);
    connect(&book, &PlannerBook::warningChanged, this, [this](const QString& t) {
        m_warning->setText(t);
        // The warning line is hidden whenever its text is empty.
        m_warning->setVisible(!t.isEmpty());
    });
    connect(m_planner, &planner::PlannerWidget::insertRequested, this, &BookView::createOver);
    connect(m_planner, &planner::PlannerWidget::freeCellsDoubleClicked, this, &BookView::createOver);
    // A double-click does nothing before a load or while no dialog has been set.
    connect(m_planner, &planner::PlannerWidget::blockDoubleClicked, this, [this](const QString& key) {
        if (m_book.isLoaded() && m_dialog)
            m_dialog->openFor(key);
    });
    connect(m_planner, &planner::PlannerWidget::blockChanged, this,
            [this](const planner::PlannerBlock& b) { m_book.writeBlock(b); });
    // A dragged width goes straight to setColumnWidth, which remembers and writes it.
    connect(m_planner, &planner::PlannerWidget::columnWidthDragged, &book, &PlannerBook::setColumnWidth);
}

void BookView::showBook(const QStringList& headers)
{
    // Old blocks and the selection are cleared before the cell length, width and columns change.
    // The new blocks are laid on last.
    m_planner->clearBlocks();
    m_planner->clearCellSelection();
    m_planner->setCellMinutes(m_book.cellMinutes());
    m_planner->setColumnWidth(m_book.columnWidth());
    m_planner->setColumnHeaders(headers);
    m_planner->setBlocks(m_book.blocks());
}

void BookView::createOver(int column, const planner::CellSpan& cells)
{
    // Cells that the widget does not report as free make nothing.
    if (!m_book.isLoaded() || !m_planner->isFree(column, cells))
        return;
    const QString key = m_book.create(column, cells);
    if (key.isEmpty())
        return;
    // The selection is cleared once the row exists. The dialog opens on the new key only if one
    // has been set.
    m_planner->clearCellSelection();
    if (m_dialog)
        m_dialog->openFor(key);
}

} // namespace appointments
