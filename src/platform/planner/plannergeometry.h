#pragma once
// Where things are on the planner grid: cells and rows, columns and pixels, and
// overlapping blocks of one column placed side by side. Plain code, no widgets.
#include "src/platform/planner/appointmentrules.h"

#include <QRect>
#include <QVector>

namespace planner {

class PlannerGeometry {
public:
    // Cell length in minutes; a value outside 1..1440 gives 15.
    void setCellMinutes(int minutes);
    int cellMinutes() const { return m_cellMinutes; }
    // Cells shown as rows, both ends included, kept within the day (the whole day
    // when the range begins after it).
    void setVisibleCells(int first, int last);
    int firstCell() const { return m_first; }
    int lastCell() const { return m_last; }
    int rowCount() const { return m_last - m_first + 1; }
    // Cells painted as working time.
    void setWorkingCells(int first, int last)
    {
        m_workFirst = first;
        m_workLast = last;
    }
    bool isWorkingCell(int cell) const { return cell >= m_workFirst && cell <= m_workLast; }

    void setColumnCount(int n) { m_columns = std::max(0, n); }
    int columnCount() const { return m_columns; }
    void setColumnWidth(int px) { m_columnWidth = std::max(kMinColumnWidth, std::min(kMaxColumnWidth, px)); }
    int columnWidth() const { return m_columnWidth; }
    void setRowHeight(int px) { m_rowHeight = std::max(8, px); }
    int rowHeight() const { return m_rowHeight; }

    // Cell and time.
    int cellOfTime(const QTime& t) const;
    QTime timeOfCell(int cell) const;

    // Content coordinates (before scrolling, without headers).
    int contentWidth() const { return m_columns * m_columnWidth; }
    int contentHeight() const { return rowCount() * m_rowHeight; }
    int yOfCell(int cell) const { return (cell - m_first) * m_rowHeight; }
    int xOfColumn(int column) const { return column * m_columnWidth; }
    // The cell row and column under a content point, kept within the grid.
    int cellAtY(int y) const;
    int columnAtX(int x) const;
    // The rectangle of cells of one column; `lane` of `lanes` for overlapping blocks.
    QRect spanRect(int column, const CellSpan& span, int lane = 0, int lanes = 1) const;

    static constexpr int kMinColumnWidth = 40;
    static constexpr int kMaxColumnWidth = 1000;

private:
    int m_cellMinutes = rules::kDefaultCellMinutes;
    int m_wantFirst = 32, m_wantLast = 90; // as set, before fitting them into the day
    int m_first = 32, m_last = 90;
    int m_workFirst = 32, m_workLast = 116;
    int m_columns = 0;
    int m_columnWidth = 110;
    int m_rowHeight = 22;
};

// Place of a block among the blocks it overlaps in its column.
struct Lane {
    int lane = 0;
    int lanes = 1;
    bool operator==(const Lane&) const = default;
};

struct PlacedSpan {
    int column = 0;
    CellSpan cells;
};

// Blocks of a column that overlap, directly or through others, form a group and
// share its width: each takes the lowest lane free at its start, and every block of
// the group counts as many lanes as the group needs. Result in the input's order.
QVector<Lane> placeSideBySide(const QVector<PlacedSpan>& spans);

} // namespace planner
