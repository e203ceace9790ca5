/*
 * Draws a scrollable time grid with columns across, cells of a set length down, and blocks placed
 * over cell spans, and turns mouse and key input into selections, block moves, resizes and
 * column-width changes. Setters update m_geo or m_blocks and call blocksChanged, which only marks
 * the layout dirty; ensureLayout rebuilds the per-column index lists and lanes on first use by
 * painting or hit testing. Geometry works in content coordinates, and toContent and toViewport
 * shift by the header, the gutter and the scroll values. Rendered block pictures are cached by key
 * and dropped whenever a block or its selection changes. A press picks a Drag mode, pointer moves
 * and timer ticks feed dragTo, which edits only the copy in m_dragBlock, and release hands that
 * copy to finishBlockDrag, which asks changeRequest before storing it.
 */
#include "src/platform/planner/plannerwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

namespace planner {

namespace {

// Header band height and time gutter width in viewport pixels; toContent, toViewport, inCells and
// the scroll ranges all subtract these two.
constexpr int kHeaderHeight = 24;
constexpr int kGutterWidth = 48;
constexpr int kEdgeGrip = 4;        // pixels at a block's top and bottom that resize it
constexpr int kBorderGrip = 3;      // pixels either side of a header border that drag the width
constexpr int kAutoScrollZone = 16; // pixels at the grid's edges that scroll while dragging
// Interval of the auto-scroll timer; each tick scrolls one row, or half a column while a block is
// moved sideways.
constexpr int kAutoScrollMs = 40;

} // namespace

PlannerWidget::PlannerWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers mouseMoveEvent with no button held, so updateCursor can show the resize
    // and move cursors on hover.
    viewport()->setMouseTracking(true);
    // paintEvent first fills the whole viewport with the Base colour, so Qt need not clear it
    // beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollTimer.setInterval(kAutoScrollMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &PlannerWidget::autoScroll);
    // The viewport may still have no size here; updateScrollBars clamps the visible sizes to zero.
    updateScrollBars();
}

// ------------------------------------------------------------------ grid

void PlannerWidget::setColumnHeaders(const QStringList& headers)
{
    m_headers = headers;
    // The column count follows the header list, so headers and columns stay one to one.
    m_geo.setColumnCount(int(headers.size()));
    // Assigned directly, so dropping a selection in a column that no longer exists emits no
    // cellSelectionChanged.
    if (m_selection.column >= columnCount())
        m_selection = {};
    // m_byColumn is sized by the column count in ensureLayout, and paintEvent indexes it up to
    // columnCount() - 1, so the layout must be rebuilt after the count changes.
    blocksChanged();
}

void PlannerWidget::setColumnWidth(int px)
{
    // Lanes depend only on cells, not on pixels, so a width change needs new scroll ranges and a
    // repaint but no relayout.
    m_geo.setColumnWidth(px);
    updateScrollBars();
    viewport()->update();
}

void PlannerWidget::setCellMinutes(int minutes)
{
    // The cell length changes the number of rows and so the content height; blocksChanged redoes
    // the scroll ranges and the layout.
    m_geo.setCellMinutes(minutes);
    blocksChanged();
}

void PlannerWidget::setVisibleCells(int first, int last)
{
    m_geo.setVisibleCells(first, last);
    blocksChanged();
}

void PlannerWidget::setWorkingCells(int first, int last)
{
    // Only the shading of the cells changes, so a repaint is enough.
    m_geo.setWorkingCells(first, last);
    viewport()->update();
}

void PlannerWidget::setRowHeight(int px)
{
    m_geo.setRowHeight(px);
    blocksChanged();
}

void PlannerWidget::setEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

// ------------------------------------------------------------------ blocks

void PlannerWidget::setBlocks(const QVector<PlannerBlock>& blocks)
{
    m_blocks.clear();
    m_index.clear();
    // Cached pictures are dropped because a reused key may come with a different caption or
    // colours.
    m_pixmaps.clear();
    for (const auto& b : blocks) {
        // Example: keys a, b, a give m_blocks [a, b] and m_index {a: 0, b: 1}; the second a is
        // ignored.
        if (m_index.contains(b.key))
            continue; // a key stands for one block; later duplicates are left out
        // m_index maps each key to its position in m_blocks and must stay in step with it.
        m_index.insert(b.key, int(m_blocks.size()));
        m_blocks.push_back(b);
    }
    // The selected key survives only if that block is still present; no blockSelected is emitted
    // here.
    if (!m_index.contains(m_selectedKey))
        m_selectedKey.clear();
    blocksChanged();
}

void PlannerWidget::setBlock(const PlannerBlock& block)
{
    // The old picture is dropped so the block is rendered again with its new content.
    m_pixmaps.remove(block.key);
    const auto it = m_index.constFind(block.key);
    if (it != m_index.constEnd()) {
        // Replacing in place keeps every index in m_index valid, so no rebuild is needed.
        m_blocks[*it] = block;
    } else {
        m_index.insert(block.key, int(m_blocks.size()));
        m_blocks.push_back(block);
    }
    blocksChanged();
}

void PlannerWidget::removeBlock(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return;
    // Removal shifts every later block down one place, so the whole index is rebuilt; example:
    // removing b from [a, b, c] moves c from 2 to 1.
    m_blocks.removeAt(*it);
    m_pixmaps.remove(key);
    m_index.clear();
    for (int i = 0; i < m_blocks.size(); ++i)
        m_index.insert(m_blocks[i].key, i);
    if (m_selectedKey == key)
        m_selectedKey.clear();
    // A drag of the removed block is abandoned; autoScroll stops its timer on the next tick.
    if (m_drag != Drag::None && m_dragBlock.key == key)
        m_drag = Drag::None;
    blocksChanged();
}

void PlannerWidget::clearBlocks() { setBlocks({}); }

const PlannerBlock* PlannerWidget::block(const QString& key) const
{
    const auto it = m_index.constFind(key);
    // The pointer points into m_blocks, so a later setBlock, setBlocks or removeBlock may leave it
    // dangling.
    return it == m_index.constEnd() ? nullptr : &m_blocks[*it];
}

void PlannerWidget::blocksChanged()
{
    // The layout is rebuilt lazily, so many changes in a row cost one rebuild at the next paint or
    // hit test.
    m_layoutDirty = true;
    updateScrollBars();
    viewport()->update();
}

void PlannerWidget::ensureLayout() const
{
    if (!m_layoutDirty)
        return;
    QVector<PlacedSpan> spans;
    spans.reserve(m_blocks.size());
    // One list per column, in m_blocks order; a block whose column is out of range gets no entry
    // and is never painted or hit.
    m_byColumn = QVector<QVector<int>>(columnCount());
    for (int i = 0; i < m_blocks.size(); ++i) {
        const auto& b = m_blocks[i];
        // Every block goes into spans, in range or not, because contentRectOf reads m_lanes by
        // block index.
        spans.push_back({b.column, b.cells});
        if (b.column >= 0 && b.column < columnCount())
            m_byColumn[b.column].push_back(i);
    }
    m_lanes = placeSideBySide(spans);
    m_layoutDirty = false;
}

QRect PlannerWidget::contentRectOf(int index) const
{
    ensureLayout();
    const auto& b = m_blocks[index];
    // The rect is in content coordinates and takes the block's lane and the number of lanes into
    // account.
    return m_geo.spanRect(b.column, b.cells, m_lanes[index].lane, m_lanes[index].lanes);
}

QString PlannerWidget::blockAt(const QPoint& pos) const
{
    if (!inCells(pos))
        return {};
    ensureLayout();
    const QPoint c = toContent(pos);
    const int column = m_geo.columnAtX(c.x());
    if (column < 0)
        return {};
    const auto& list = m_byColumn[column];
    // Searched from the end because paintEvent draws later blocks over earlier ones, so the
    // topmost block wins the hit.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (contentRectOf(*it).contains(c))
            return m_blocks[*it].key;
    }
    return {};
}

QRect PlannerWidget::blockRect(const QString& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? QRect() : toViewport(contentRectOf(*it));
}

QRect PlannerWidget::cellRect(int column, int cell) const
{
    // Columns or cells outside the grid or the visible cells give an empty rect.
    if (column < 0 || column >= columnCount() || cell < m_geo.firstCell() || cell > m_geo.lastCell())
        return {};
    return toViewport(m_geo.spanRect(column, {cell, cell}));
}

// ------------------------------------------------------------------ selection

void PlannerWidget::setCellSelection(int column, const CellSpan& cells)
{
    if (column < 0 || column >= columnCount()) {
        clearCellSelection();
        return;
    }
    CellSelection s;
    s.column = column;
    // Normalised and clamped to the visible cells; example: {10, 6} with visible cells 8..20 gives
    // 8..10.
    s.cells.first = std::clamp(std::min(cells.first, cells.last), m_geo.firstCell(), m_geo.lastCell());
    s.cells.last = std::clamp(std::max(cells.first, cells.last), m_geo.firstCell(), m_geo.lastCell());
    // An unchanged selection emits nothing, so a drag that calls this on every move signals only
    // real changes.
    if (s.column == m_selection.column && s.cells == m_selection.cells)
        return;
    m_selection = s;
    viewport()->update();
    emit cellSelectionChanged();
}

void PlannerWidget::clearCellSelection()
{
    if (m_selection.isEmpty())
        return;
    m_selection = {};
    viewport()->update();
    emit cellSelectionChanged();
}

bool PlannerWidget::isFree(int column, const CellSpan& cells) const
{
    for (const auto& b : m_blocks) {
        // Inclusive overlap test on m_blocks itself, with no layout needed; example: a block over
        // 4..6 against the span 6..8 gives 4 <= 8 and 6 >= 6, so not free.
        if (b.column == column && b.cells.first <= cells.last && b.cells.last >= cells.first)
            return false;
    }
    return true;
}

void PlannerWidget::setSelectedBlock(const QString& key)
{
    // A key that names no block clears the selection.
    const QString k = m_index.contains(key) ? key : QString();
    if (k == m_selectedKey)
        return;
    // The selection border is baked into the picture, so both the old and the new block are
    // rendered again.
    m_pixmaps.remove(m_selectedKey);
    m_pixmaps.remove(k);
    m_selectedKey = k;
    viewport()->update();
    emit blockSelected(k);
}

void PlannerWidget::scrollToBlock(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return;
    const QRect r = contentRectOf(*it);
    const int viewW = viewport()->width() - kGutterWidth;
    const int viewH = viewport()->height() - kHeaderHeight;
    // A span taller than the view, or starting above it, is aligned to the top; one ending below
    // is aligned to the bottom. Example: view 300, value 100, block 350..420 gives an end of 421 >
    // 400, so the value becomes 121.
    auto bring = [](QScrollBar* bar, int from, int to, int view) {
        if (to - from > view || from < bar->value())
            bar->setValue(from);
        else if (to > bar->value() + view)
            bar->setValue(to - view);
    };
    bring(verticalScrollBar(), r.top(), r.bottom() + 1, viewH);
    bring(horizontalScrollBar(), r.left(), r.right() + 1, viewW);
}

// ------------------------------------------------------------------ coordinates

void PlannerWidget::updateScrollBars()
{
    const int viewW = std::max(0, viewport()->width() - kGutterWidth);
    const int viewH = std::max(0, viewport()->height() - kHeaderHeight);
    // The range is content size minus visible size; example: 1000 wide content with 600 visible
    // gives 0..400.
    horizontalScrollBar()->setRange(0, std::max(0, m_geo.contentWidth() - viewW));
    horizontalScrollBar()->setPageStep(viewW);
    // A horizontal step moves half a column, at least one pixel; a vertical step moves one row.
    horizontalScrollBar()->setSingleStep(std::max(1, m_geo.columnWidth() / 2));
    verticalScrollBar()->setRange(0, std::max(0, m_geo.contentHeight() - viewH));
    verticalScrollBar()->setPageStep(viewH);
    verticalScrollBar()->setSingleStep(m_geo.rowHeight());
}

QPoint PlannerWidget::toContent(const QPoint& p) const
{
    // Example: gutter 48, horizontal scroll 100, viewport x 60 gives content x 112.
    return {p.x() - kGutterWidth + horizontalScrollBar()->value(),
            p.y() - kHeaderHeight + verticalScrollBar()->value()};
}

QRect PlannerWidget::toViewport(const QRect& r) const
{
    // Inverse of toContent, applied to a whole rect.
    return r.translated(kGutterWidth - horizontalScrollBar()->value(), kHeaderHeight - verticalScrollBar()->value());
}

bool PlannerWidget::inCells(const QPoint& p) const
{
    // Points in the header or the gutter, or in a grid without columns, hit no cell.
    if (p.x() < kGutterWidth || p.y() < kHeaderHeight || columnCount() == 0)
        return false;
    const QPoint c = toContent(p);
    // Points right of the last column or below the last row also hit no cell.
    return c.x() < m_geo.contentWidth() && c.y() < m_geo.contentHeight();
}

int PlannerWidget::headerBorderAt(const QPoint& p) const
{
    if (p.y() >= kHeaderHeight || p.x() < kGutterWidth)
        return -1;
    const int x = toContent(p).x();
    const int w = m_geo.columnWidth();
    // Example: width 100, x 203 gives border (203 + 50) / 100 = 2, and |203 - 200| = 3 is within
    // the grip, so column 1 is returned.
    const int border = (x + w / 2) / w; // nearest border, counted from the left
    // Border 0, the left edge of the first column, cannot be dragged; the right edge of the last
    // column can.
    if (border < 1 || border > columnCount() || std::abs(x - border * w) > kBorderGrip)
        return -1;
    // The result is the column whose right edge lies at the border.
    return border - 1;
}

void PlannerWidget::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The scroll ranges depend on the viewport size.
    updateScrollBars();
}

// paintEvent reads the scroll bar values itself, so a repaint is all a scroll needs.
void PlannerWidget::scrollContentsBy(int, int) { viewport()->update(); }

// ------------------------------------------------------------------ painting

QPixmap PlannerWidget::renderBlock(const PlannerBlock& b, const QSize& size, bool selected) const
{
    // Rendered at the device pixel ratio so the picture stays sharp on high-density screens.
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    // Opaque and filled edge to edge, so drawing it is a plain copy.
    QPainter p(&pm);
    const QRectF r(0, 0, size.width(), size.height());

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, b.colours.body);
    body.setColorAt(1, b.colours.bodyTo);
    p.fillRect(r, body);

    // The caption is laid out as plain text with bold ranges: nothing in it is read as markup.
    QString captionText;
    QList<QTextLayout::FormatRange> bold;
    // Runs are joined into one string and each bold run gets a format range by offset; example:
    // plain "ab " then bold "cd" gives start 3, length 2.
    for (const TextRun& run : captionRuns(b.caption)) {
        if (run.bold) {
            QTextLayout::FormatRange f;
            f.start = int(captionText.size());
            f.length = int(run.text.size());
            f.format.setFontWeight(QFont::Bold);
            bold.push_back(f);
        }
        captionText += run.text;
    }
    QTextLayout caption(captionText, font());
    caption.setFormats(bold);
    caption.beginLayout();
    qreal textH = 0;
    // Lines are added until the block height is filled or the text ends; the last line may reach
    // past the bottom and is clipped below.
    while (textH < r.height()) {
        QTextLine line = caption.createLine();
        if (!line.isValid())
            break;
        // The 4 pixels leave a 2-pixel margin on each side, matching the drawing offset of 2.
        line.setLineWidth(r.width() - 4);
        line.setPosition(QPointF(0, textH));
        textH += line.height();
    }
    caption.endLayout();
    // The caption band is the text height plus 4 pixels of padding, capped at the block height.
    const qreal captionH = std::min(r.height(), textH + 4);
    const QRectF band(r.left(), r.top(), r.width(), captionH);
    QLinearGradient head(band.topLeft(), band.bottomLeft());
    head.setColorAt(0, b.colours.caption);
    head.setColorAt(1, b.colours.captionTo);
    p.fillRect(band, head);

    p.save();
    p.setClipRect(r);
    p.translate(r.topLeft());
    p.setPen(Qt::black);
    caption.draw(&p, QPointF(2, 2));
    // Notes are drawn only if space is left below the caption band.
    if (!b.notes.isEmpty() && captionH < r.height()) {
        // Notes are plain text: drawn as text, never read as markup.
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        p.setFont(small);
        p.setPen(Qt::black);
        p.drawText(QRectF(2, captionH, r.width() - 4, r.height() - captionH), Qt::TextWordWrap | Qt::AlignTop,
                   notesText(b.notes));
    }
    p.restore();

    // Selected blocks get a 2-pixel highlight border inset by one pixel; others get a 1-pixel
    // border at half-pixel offsets so it lands on whole pixels.
    p.setPen(selected ? QPen(palette().color(QPalette::Highlight), 2) : QPen(b.colours.captionTo.darker(140)));
    p.drawRect(selected ? r.adjusted(1, 1, -1, -1) : r.adjusted(0.5, 0.5, -0.5, -0.5));
    return pm;
}

const QPixmap& PlannerWidget::blockPixmap(int index, const QSize& size) const
{
    const auto& b = m_blocks[index];
    // operator[] inserts a null pixmap for a key seen for the first time, which the next line then
    // renders.
    QPixmap& pm = m_pixmaps[b.key];
    // Rendered again when the size changes, as after a width drag, a new row height or a new lane
    // split.
    if (pm.isNull() || pm.deviceIndependentSize().toSize() != size)
        pm = renderBlock(b, size, b.key == m_selectedKey);
    // The reference points into m_pixmaps; paintEvent uses it at once, before the hash changes
    // again.
    return pm;
}

void PlannerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect all = viewport()->rect();
    const QPalette& pal = palette();
    p.fillRect(all, pal.color(QPalette::Base));
    // Without columns only the empty text is drawn; the column loops below would otherwise have
    // nothing to cover.
    if (columnCount() == 0) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(all, Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    ensureLayout();

    const int scrollX = horizontalScrollBar()->value();
    const int scrollY = verticalScrollBar()->value();
    const int w = m_geo.columnWidth(), h = m_geo.rowHeight();
    // Only visible columns are drawn; example: scroll 250, width 100, viewport 648 wide gives
    // columns 2 to min(n - 1, 850 / 100 = 8).
    const int firstCol = std::max(0, scrollX / w);
    const int lastCol = std::min(columnCount() - 1, (scrollX + all.width() - kGutterWidth) / w);
    // Rows are found the same way, counted from the first visible cell.
    const int firstCell = m_geo.firstCell() + scrollY / h;
    const int lastCell = std::min(m_geo.lastCell(), m_geo.firstCell() + (scrollY + all.height() - kHeaderHeight) / h);
    const QRect cellsArea(kGutterWidth, kHeaderHeight, all.width() - kGutterWidth, all.height() - kHeaderHeight);

    // Cells: working time light, the rest shaded; the selection highlighted.
    p.save();
    p.setClipRect(cellsArea);
    const QColor offHours(0xE6, 0xE6, 0xE6), working(0xFF, 0xFD, 0xF0);
    const QColor line(0xD0, 0xD0, 0xD0), hourLine(0xA0, 0xA0, 0xA0);
    // Shading and row lines stop at the right edge of the last column, not at the viewport edge.
    const int gridRight = kGutterWidth + m_geo.contentWidth() - scrollX;
    for (int cell = firstCell; cell <= lastCell; ++cell) {
        const int y = kHeaderHeight + m_geo.yOfCell(cell) - scrollY;
        p.fillRect(QRect(kGutterWidth, y, gridRight - kGutterWidth, h), m_geo.isWorkingCell(cell) ? working : offHours);
        // Rows starting on a full hour get the darker line.
        const bool hour = m_geo.timeOfCell(cell).minute() == 0;
        p.setPen(hour ? hourLine : line);
        p.drawLine(kGutterWidth, y, gridRight, y);
    }
    if (!m_selection.isEmpty())
        p.fillRect(toViewport(m_geo.spanRect(m_selection.column, m_selection.cells)),
                   pal.color(QPalette::Highlight).lighter(160));
    p.setPen(line);
    // One more line than visible columns draws the right border of the last one, but never past
    // columnCount.
    for (int col = firstCol; col <= lastCol + 1 && col <= columnCount(); ++col) {
        const int x = kGutterWidth + m_geo.xOfColumn(col) - scrollX;
        p.drawLine(x, kHeaderHeight, x, all.height());
    }

    // Blocks of the visible columns that reach into the visible rows.
    for (int col = firstCol; col <= lastCol; ++col) {
        for (int i : m_byColumn[col]) {
            const auto& b = m_blocks[i];
            if (b.cells.last < firstCell || b.cells.first > lastCell)
                continue;
            // Only a real move or resize fades the block at its old place; m_dragBlock can still
            // hold a key from an earlier drag in the other modes.
            const bool dragged = m_drag != Drag::None && m_drag != Drag::PendingMove && m_drag != Drag::Selecting
                                 && m_drag != Drag::ColumnWidth && b.key == m_dragBlock.key;
            const QRect r = toViewport(contentRectOf(i));
            if (dragged)
                p.setOpacity(0.4);
            // One pixel less on the right and at the bottom keeps neighbours apart.
            p.drawPixmap(r.topLeft(), blockPixmap(i, r.size() - QSize(1, 1)));
            p.setOpacity(1);
        }
    }
    // The block being moved or resized, where it would go.
    if (m_drag == Drag::Moving || m_drag == Drag::ResizeTop || m_drag == Drag::ResizeBottom) {
        // The preview spans the full column without lanes and is rendered on each paint, not
        // cached.
        const QRect r = toViewport(m_geo.spanRect(m_dragBlock.column, m_dragBlock.cells));
        p.drawPixmap(r.topLeft(), renderBlock(m_dragBlock, r.size() - QSize(1, 1), true));
    }
    p.restore();

    // Column headers over the top, times down the left.
    const QColor headerBg = pal.color(QPalette::Button);
    // Headers and gutter are painted last, over the cells, so blocks scrolled beneath them are
    // hidden.
    p.fillRect(QRect(0, 0, all.width(), kHeaderHeight), headerBg);
    p.fillRect(QRect(0, kHeaderHeight, kGutterWidth, all.height()), headerBg);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, kHeaderHeight - 1, all.width(), kHeaderHeight - 1);
    p.drawLine(kGutterWidth - 1, 0, kGutterWidth - 1, all.height());
    p.save();
    p.setClipRect(QRect(kGutterWidth, 0, all.width() - kGutterWidth, kHeaderHeight));
    for (int col = firstCol; col <= lastCol; ++col) {
        const QRect r(kGutterWidth + m_geo.xOfColumn(col) - scrollX, 0, w, kHeaderHeight);
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.right(), 0, r.right(), kHeaderHeight);
        p.setPen(pal.color(QPalette::ButtonText));
        // Header text is elided to the column width minus 3 pixels on each side.
        const QString text = p.fontMetrics().elidedText(m_headers.value(col), Qt::ElideRight, w - 6);
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter, text);
    }
    p.restore();
    p.save();
    p.setClipRect(QRect(0, kHeaderHeight, kGutterWidth, all.height() - kHeaderHeight));
    p.setPen(pal.color(QPalette::ButtonText));
    for (int cell = firstCell; cell <= lastCell; ++cell) {
        const int y = kHeaderHeight + m_geo.yOfCell(cell) - scrollY;
        p.drawText(QRect(0, y, kGutterWidth - 4, h), Qt::AlignRight | Qt::AlignTop,
                   m_geo.timeOfCell(cell).toString(QStringLiteral("HH:mm")));
    }
    p.restore();
}

// ------------------------------------------------------------------ mouse and keys

void PlannerWidget::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // m_pressPos measures the start-drag distance; m_lastPos is what autoScroll works from.
    m_pressPos = m_lastPos = pos;
    // A left press on a header border starts a width drag; m_resizeColumn keeps which border.
    if (e->button() == Qt::LeftButton && (m_resizeColumn = headerBorderAt(pos)) >= 0) {
        m_drag = Drag::ColumnWidth;
        return;
    }
    if (!inCells(pos) || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton))
        return;
    const QPoint c = toContent(pos);
    const int column = m_geo.columnAtX(c.x());
    const int cell = m_geo.cellAtY(c.y());
    const QString key = blockAt(pos);
    if (!key.isEmpty()) {
        setSelectedBlock(key);
        if (e->button() != Qt::LeftButton)
            return;
        // The drag works on this copy; the stored block changes only in finishBlockDrag.
        m_dragBlock = *block(key);
        // The cell under the press, from which dragTo measures how far a move has gone.
        m_pressCell = cell;
        const QRect r = blockRect(key);
        // Within kEdgeGrip of the top or bottom the block is resized, elsewhere it waits until the
        // pointer passes the start-drag distance, so a plain click only selects; example: top 100,
        // press at y 102 gives ResizeTop.
        m_drag = pos.y() < r.top() + kEdgeGrip      ? Drag::ResizeTop
                 : pos.y() > r.bottom() - kEdgeGrip ? Drag::ResizeBottom
                                                    : Drag::PendingMove;
        return;
    }
    // A press on empty cells deselects any block.
    setSelectedBlock({});
    if (e->button() == Qt::RightButton) {
        // A right press inside the selection keeps it, so a context menu can act on all of it.
        if (!m_selection.contains(column, cell))
            setCellSelection(column, {cell, cell});
        return;
    }
    m_drag = Drag::Selecting;
    // Shift extends from the current first cell, and only within the same column.
    if ((e->modifiers() & Qt::ShiftModifier) && m_selection.column == column) {
        m_anchorCell = m_selection.cells.first;
        setCellSelection(column, {m_anchorCell, cell});
    } else if (m_selection.contains(column, cell)) {
        // A press inside the selection keeps it, so a double-click creates over all of it;
        // dragging from here starts a new one.
        m_anchorCell = cell;
    } else {
        m_anchorCell = cell;
        setCellSelection(column, {cell, cell});
    }
}

void PlannerWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    m_lastPos = pos;
    // Without a drag or a held left button, the pointer only sets the cursor.
    if (m_drag == Drag::None || !(e->buttons() & Qt::LeftButton)) {
        updateCursor(pos);
        return;
    }
    dragTo(pos);
    // Near an edge of the grid the view scrolls while the button is held.
    const QRect area = viewport()->rect().adjusted(kGutterWidth + kAutoScrollZone, kHeaderHeight + kAutoScrollZone,
                                                   -kAutoScrollZone, -kAutoScrollZone);
    // Width drags and moves not yet started never scroll; the others scroll once the pointer
    // leaves the inner area.
    const bool scrolls = m_drag != Drag::ColumnWidth && m_drag != Drag::PendingMove && !area.contains(pos);
    if (scrolls && !m_scrollTimer.isActive()) {
        // One step at once, then the timer repeats it while the pointer stays near the edge.
        autoScroll();
        m_scrollTimer.start();
    } else if (!scrolls) {
        m_scrollTimer.stop();
    }
}

void PlannerWidget::autoScroll()
{
    // The drag may have ended without a release, through Escape or removeBlock, so the timer stops
    // itself.
    if (m_drag == Drag::None) {
        m_scrollTimer.stop();
        return;
    }
    const QRect vp = viewport()->rect();
    const QPoint pos = m_lastPos;
    int dy = 0, dx = 0;
    if (pos.y() < kHeaderHeight + kAutoScrollZone)
        dy = -m_geo.rowHeight();
    else if (pos.y() > vp.height() - kAutoScrollZone)
        dy = m_geo.rowHeight();
    if (m_drag == Drag::Moving) { // only a moving block changes column
        if (pos.x() < kGutterWidth + kAutoScrollZone)
            dx = -m_geo.columnWidth() / 2;
        else if (pos.x() > vp.width() - kAutoScrollZone)
            dx = m_geo.columnWidth() / 2;
    }
    // QScrollBar clamps values to its range, so scrolling past an end does nothing.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    // The pointer may not have moved, so the dragged item is updated to follow the scrolled
    // content.
    dragTo(pos);
}

void PlannerWidget::dragTo(const QPoint& pos)
{
    const QPoint c = toContent(pos);
    const int cell = m_geo.cellAtY(c.y());
    // The cases that need the stored block check for null, since it may have been removed
    // meanwhile.
    const PlannerBlock* original = block(m_dragBlock.key);
    switch (m_drag) {
    case Drag::None: return;
    case Drag::ColumnWidth:
        // Every column takes the width, so the dragged border follows the pointer.
        setColumnWidth(c.x() / (m_resizeColumn + 1));
        return;
    // The anchor stays put, the other end follows the pointer, and the column stays the one
    // pressed.
    case Drag::Selecting: setCellSelection(m_selection.column, {m_anchorCell, cell}); return;
    case Drag::PendingMove:
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_drag = Drag::Moving;
        [[fallthrough]];
    case Drag::Moving: {
        if (!original)
            return;
        const int count = original->cells.count();
        // Length kept, shifted by the cells moved since the press, clamped inside the visible
        // cells; example: block 10..13, press cell 11, pointer cell 15, last visible 15 gives
        // first = min(14, 12) = 12. std::max covers blocks longer than the visible range.
        const int first = std::clamp(original->cells.first + cell - m_pressCell, m_geo.firstCell(),
                                     std::max(m_geo.firstCell(), m_geo.lastCell() - count + 1));
        m_dragBlock.column = m_geo.columnAtX(c.x());
        m_dragBlock.cells = {first, first + count - 1};
        break;
    }
    case Drag::ResizeTop:
        if (original)
            m_dragBlock.cells.first = std::min(cell, original->cells.last);
        break;
    case Drag::ResizeBottom:
        // Likewise the bottom may not pass the original top.
        if (original)
            m_dragBlock.cells.last = std::max(cell, original->cells.first);
        break;
    }
    viewport()->update();
}

void PlannerWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_scrollTimer.stop();
    // m_drag is cleared first, so the repaint shows no preview and a refused change leaves the
    // block drawn where it was.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::ColumnWidth)
        emit columnWidthDragged(columnWidth());
    else if (drag == Drag::Moving || drag == Drag::ResizeTop || drag == Drag::ResizeBottom)
        finishBlockDrag();
    viewport()->update();
}

void PlannerWidget::finishBlockDrag()
{
    const PlannerBlock* original = block(m_dragBlock.key);
    // Dropping a block where it was is not reported.
    if (!original || (original->column == m_dragBlock.column && original->cells == m_dragBlock.cells))
        return;
    BlockChange change;
    // Equal length means a move; a resize always changes the count, since the opposite edge stays
    // fixed.
    change.kind = m_dragBlock.cells.count() == original->cells.count() ? BlockChange::Move : BlockChange::Resize;
    change.before = *original;
    change.after = *original;
    change.after.column = m_dragBlock.column;
    change.after.cells = m_dragBlock.cells;
    // With no changeRequest set, every change is accepted.
    if (changeRequest && !changeRequest(change))
        return;
    // The program may have changed or removed the block while deciding.
    const PlannerBlock* now = block(change.after.key);
    if (!now)
        return;
    // The current block is copied so any other edits made while deciding are kept; only column and
    // cells come from the drag.
    PlannerBlock moved = *now;
    moved.column = change.after.column;
    moved.cells = change.after.cells;
    // setBlock drops the old picture and relayouts.
    setBlock(moved);
    emit blockChanged(moved);
}

void PlannerWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (e->button() != Qt::LeftButton || !inCells(pos))
        return;
    // The press of the double-click may have started a drag; it is cancelled.
    m_drag = Drag::None;
    const QString key = blockAt(pos);
    if (!key.isEmpty()) {
        emit blockDoubleClicked(key);
        return;
    }
    const QPoint c = toContent(pos);
    const int column = m_geo.columnAtX(c.x());
    const int cell = m_geo.cellAtY(c.y());
    // A double-click inside the selection keeps it, so creation covers every selected cell.
    if (!m_selection.contains(column, cell))
        setCellSelection(column, {cell, cell});
    // Only free cells are offered for creating a block.
    if (isFree(m_selection.column, m_selection.cells))
        emit freeCellsDoubleClicked(m_selection.column, m_selection.cells);
}

void PlannerWidget::keyPressEvent(QKeyEvent* e)
{
    // Insert only without modifiers, and only over free selected cells.
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        if (!m_selection.isEmpty() && isFree(m_selection.column, m_selection.cells))
            emit insertRequested(m_selection.column, m_selection.cells);
        return;
    }
    // Arrow keys are handled before Escape; during a drag moveSelectionByKey returns false and
    // they fall through.
    if (moveSelectionByKey(e))
        return;
    if (e->key() == Qt::Key_Escape && m_drag != Drag::None) {
        m_drag = Drag::None; // the drag ends where it began
        m_scrollTimer.stop();
        viewport()->update();
        return;
    }
    // Other keys, such as Page Up and Page Down, go to the scroll area.
    QAbstractScrollArea::keyPressEvent(e);
}

bool PlannerWidget::moveSelectionByKey(QKeyEvent* e)
{
    int dCell = 0, dColumn = 0;
    switch (e->key()) {
    case Qt::Key_Up: dCell = -1; break;
    case Qt::Key_Down: dCell = 1; break;
    case Qt::Key_Left: dColumn = -1; break;
    case Qt::Key_Right: dColumn = 1; break;
    default: return false;
    }
    // With no columns or during a drag the arrow goes on to the base class.
    if (columnCount() == 0 || m_drag != Drag::None)
        return false;
    if (m_selection.isEmpty()) {
        // The first arrow press selects the first visible cell of the first column.
        setCellSelection(0, {m_geo.firstCell(), m_geo.firstCell()});
    } else if (dColumn != 0) {
        // A column change collapses the selection to its first cell in the new column.
        const int column = std::clamp(m_selection.column + dColumn, 0, columnCount() - 1);
        setCellSelection(column, {m_selection.cells.first, m_selection.cells.first});
    } else if (e->modifiers() & Qt::ShiftModifier) {
        // Shift with up or down grows or shrinks the selection at its lower end.
        setCellSelection(m_selection.column,
                         {m_selection.cells.first, std::max(m_selection.cells.first, m_selection.cells.last + dCell)});
    } else {
        // Without Shift the selection collapses to the next cell past its end; example: 5..7 gives
        // 8 going down and 4 going up, clamped by setCellSelection.
        const int cell = (dCell < 0 ? m_selection.cells.first : m_selection.cells.last) + dCell;
        setCellSelection(m_selection.column, {cell, cell});
    }
    // Keep the moving end in view.
    const QRect r = m_geo.spanRect(m_selection.column, {m_selection.cells.last, m_selection.cells.last});
    const int viewH = viewport()->height() - kHeaderHeight, viewW = viewport()->width() - kGutterWidth;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (r.top() < v->value())
        v->setValue(r.top());
    else if (r.bottom() + 1 > v->value() + viewH)
        v->setValue(r.bottom() + 1 - viewH);
    if (r.left() < h->value())
        h->setValue(r.left());
    else if (r.right() + 1 > h->value() + viewW)
        h->setValue(r.right() + 1 - viewW);
    return true;
}

void PlannerWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // The block key is empty when the menu is asked for outside any block.
    emit contextMenuRequested(e->globalPos(), blockAt(e->pos()));
}

void PlannerWidget::updateCursor(const QPoint& pos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Header borders take precedence over blocks, as in mousePressEvent.
    if (headerBorderAt(pos) >= 0) {
        shape = Qt::SplitHCursor;
    } else if (const QString key = blockAt(pos); !key.isEmpty()) {
        const QRect r = blockRect(key);
        // The same edge grip as mousePressEvent, so the cursor shows what a press would do.
        shape =
            pos.y() < r.top() + kEdgeGrip || pos.y() > r.bottom() - kEdgeGrip ? Qt::SizeVerCursor : Qt::OpenHandCursor;
    }
    viewport()->setCursor(shape);
}

} // namespace planner
