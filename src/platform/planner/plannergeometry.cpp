#include "src/platform/planner/plannergeometry.h"

#include <QTime>
#include <algorithm>
#include <numeric>

namespace planner {

void PlannerGeometry::setCellMinutes(int minutes)
{
    m_cellMinutes = minutes >= 1 && minutes <= rules::kMinutesPerDay ? minutes : rules::kDefaultCellMinutes;
    setVisibleCells(m_wantFirst, m_wantLast);
}

void PlannerGeometry::setVisibleCells(int first, int last)
{
    m_wantFirst = first;
    m_wantLast = last;
    const int maxCell = rules::cellsPerDay(m_cellMinutes) - 1;
    // Rows stay within the day. When long cells put the whole range past midnight
    // (cell 32 of a 60-minute grid), the grid shows the whole day instead of nothing.
    if (first > maxCell) {
        first = 0;
        last = maxCell;
    }
    m_first = std::clamp(first, 0, maxCell);
    m_last = std::clamp(last, m_first, maxCell);
}

int PlannerGeometry::cellOfTime(const QTime& t) const
{
    return rules::cellOfMinute(t.hour() * 60 + t.minute(), m_cellMinutes);
}

QTime PlannerGeometry::timeOfCell(int cell) const
{
    return QTime(0, 0).addSecs(rules::startMinuteOfCell(cell, m_cellMinutes) * 60);
}

int PlannerGeometry::cellAtY(int y) const
{
    const int row = y < 0 ? 0 : y / m_rowHeight;
    return std::clamp(m_first + row, m_first, m_last);
}

int PlannerGeometry::columnAtX(int x) const
{
    if (m_columns == 0)
        return -1;
    return std::clamp(x < 0 ? 0 : x / m_columnWidth, 0, m_columns - 1);
}

QRect PlannerGeometry::spanRect(int column, const CellSpan& span, int lane, int lanes) const
{
    const int laneWidth = m_columnWidth / std::max(1, lanes);
    const int x = xOfColumn(column) + lane * laneWidth;
    // The last lane takes what division leaves over, so lanes fill the column.
    const int w = lane == lanes - 1 ? m_columnWidth - lane * laneWidth : laneWidth;
    return QRect(x, yOfCell(span.first), w, span.count() * m_rowHeight);
}

QVector<Lane> placeSideBySide(const QVector<PlacedSpan>& spans)
{
    QVector<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& x = spans[a];
        const auto& y = spans[b];
        if (x.column != y.column)
            return x.column < y.column;
        if (x.cells.first != y.cells.first)
            return x.cells.first < y.cells.first;
        return x.cells.last > y.cells.last; // longer first, so it keeps the left lane
    });

    QVector<Lane> result(spans.size());
    QVector<int> group;    // indices of the current group
    QVector<int> laneEnds; // last cell taken in each lane of the group
    int groupColumn = -1, groupLast = -1;
    auto closeGroup = [&] {
        for (int i : group)
            result[i].lanes = int(laneEnds.size());
        group.clear();
        laneEnds.clear();
    };
    for (int i : order) {
        const auto& s = spans[i];
        if (s.column != groupColumn || s.cells.first > groupLast) {
            closeGroup();
            groupColumn = s.column;
            groupLast = s.cells.last;
        }
        groupLast = std::max(groupLast, s.cells.last);
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] >= s.cells.first)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.push_back(s.cells.last);
        else
            laneEnds[lane] = s.cells.last;
        result[i].lane = lane;
        group.push_back(i);
    }
    closeGroup();
    return result;
}

} // namespace planner
