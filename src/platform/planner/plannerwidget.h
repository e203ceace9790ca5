#pragma once
// The planner grid: columns ("positions") with headers and one common width the
// user may drag, rows of cells of a settable length, and blocks over cells. The
// user selects cells of one column, creates over free cells (Insert or
// double-click), opens blocks by double-click, moves blocks and drags their top
// or bottom edge; the program may refuse a move or resize. Painting touches only
// the visible part and reuses each block's rendered picture.
#include "src/platform/planner/plannerblock.h"
#include "src/platform/planner/plannergeometry.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace planner {

struct CellSelection {
    int column = -1;
    CellSpan cells;
    bool isEmpty() const { return column < 0; }
    bool contains(int col, int cell) const { return col == column && cell >= cells.first && cell <= cells.last; }
};

// A move or resize the user asks for: the block as it is and as it would be.
struct BlockChange {
    enum Kind { Move, Resize };
    Kind kind = Move;
    PlannerBlock before;
    PlannerBlock after;
};

class PlannerWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PlannerWidget(QWidget* parent = nullptr);

    // Grid.
    void setColumnHeaders(const QStringList& headers);
    const QStringList& columnHeaders() const { return m_headers; }
    int columnCount() const { return m_geo.columnCount(); }
    // Kept within 40..1000 pixels.
    void setColumnWidth(int px);
    int columnWidth() const { return m_geo.columnWidth(); }
    void setCellMinutes(int minutes);
    int cellMinutes() const { return m_geo.cellMinutes(); }
    void setVisibleCells(int first, int last);
    void setWorkingCells(int first, int last);
    void setRowHeight(int px);
    const PlannerGeometry& gridGeometry() const { return m_geo; }
    // A line shown instead of the grid when there are no columns.
    void setEmptyText(const QString& text);

    // Blocks. A block with a key already present replaces it.
    void setBlocks(const QVector<PlannerBlock>& blocks);
    void setBlock(const PlannerBlock& block);
    void removeBlock(const QString& key);
    void clearBlocks();
    const PlannerBlock* block(const QString& key) const;
    int blockCount() const { return int(m_blocks.size()); }
    // The key of the block under a viewport point, or empty.
    QString blockAt(const QPoint& pos) const;
    // Where a block or a cell is in viewport coordinates (empty when not shown).
    QRect blockRect(const QString& key) const;
    QRect cellRect(int column, int cell) const;

    // Selection.
    const CellSelection& cellSelection() const { return m_selection; }
    void setCellSelection(int column, const CellSpan& cells);
    void clearCellSelection();
    // True when no block covers any of these cells of the column.
    bool isFree(int column, const CellSpan& cells) const;
    const QString& selectedBlock() const { return m_selectedKey; }
    void setSelectedBlock(const QString& key);
    // Scrolls so that the block's cells are in view.
    void scrollToBlock(const QString& key);

    // Asked before a move or resize takes effect; false refuses it and the block
    // stays. Unset, every change is accepted.
    std::function<bool(const BlockChange&)> changeRequest;

signals:
    void insertRequested(int column, planner::CellSpan cells);
    void freeCellsDoubleClicked(int column, planner::CellSpan cells);
    void blockDoubleClicked(const QString& key);
    void blockSelected(const QString& key);
    void cellSelectionChanged();
    // After an accepted move or resize.
    void blockChanged(const planner::PlannerBlock& block);
    // The user dragged the common column width.
    void columnWidthDragged(int width);
    void contextMenuRequested(const QPoint& globalPos, const QString& blockKey);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    enum class Drag { None, Selecting, PendingMove, Moving, ResizeTop, ResizeBottom, ColumnWidth };

    void blocksChanged();
    void ensureLayout() const;
    void updateScrollBars();
    QPoint toContent(const QPoint& viewportPos) const;
    QRect toViewport(const QRect& contentRect) const;
    QRect contentRectOf(int index) const;
    bool inCells(const QPoint& viewportPos) const;
    int headerBorderAt(const QPoint& viewportPos) const;
    void dragTo(const QPoint& viewportPos);
    void autoScroll();
    void finishBlockDrag();
    void updateCursor(const QPoint& viewportPos);
    // Arrow keys move the cell selection, Shift with up or down sizes it.
    bool moveSelectionByKey(QKeyEvent* e);
    const QPixmap& blockPixmap(int index, const QSize& size) const;
    QPixmap renderBlock(const PlannerBlock& b, const QSize& size, bool selected) const;

    PlannerGeometry m_geo;
    QStringList m_headers;
    QString m_emptyText;
    QVector<PlannerBlock> m_blocks;
    QHash<QString, int> m_index;
    mutable bool m_layoutDirty = true;
    mutable QVector<Lane> m_lanes;
    mutable QVector<QVector<int>> m_byColumn;  // block indices per column
    mutable QHash<QString, QPixmap> m_pixmaps; // rendered blocks, by key

    CellSelection m_selection;
    QString m_selectedKey;

    Drag m_drag = Drag::None;
    QPoint m_pressPos, m_lastPos;
    int m_anchorCell = 0;
    int m_pressCell = 0;
    int m_resizeColumn = -1;
    PlannerBlock m_dragBlock; // where the dragged block would go
    QTimer m_scrollTimer;
};

} // namespace planner
