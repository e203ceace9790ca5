/*
 * Shows a DesignDocument's layout in a QGraphicsView whose scene unit is the millimetre, scaled to
 * pixels by the view transform. rebuild() recreates the whole scene from the document after every
 * change: the sheet, one strip per band with its caption in a left gutter, and one ItemGraphic per
 * item. The band tops it stores are what all hit tests and rectangles use. A press chooses among
 * resize handle, band edge, item move or band selection. Moves touch only the dragged graphic, and
 * the release commits to the document, whose change signal rebuilds the scene. Field expressions
 * dropped onto a band become new text items.
 */
#include "src/platform/report/designer/designcanvas.h"

#include "src/platform/report/designer/layoutcheck.h"

#include <QDragEnterEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <functional>

namespace report {

namespace {

// Millimetres per typographic point.
constexpr double kPointMm = 25.4 / 72;
constexpr double kTextPadding = 0.8; // as the printed text: mm between a text and its box
// Text is drawn in a painter scaled by this unit. The integer pixel size given to fonts then
// resolves to a hundredth of a millimetre rather than a whole one.
constexpr double kPaintUnit = 0.01;  // texts are drawn in hundredths of a millimetre
constexpr double kGutterMm = 26;     // room for the band names left of the page
// Handle size in screen pixels. It is divided by pixelsPerMm() to get scene millimetres, so
// handles look the same at any zoom.
constexpr double kHandlePx = 7;

// Page-level bands, data bands and all other kinds each get their own tint.
QColor bandColour(BandKind k)
{
    switch (k) {
    case BandKind::ReportTitle:
    case BandKind::PageHeader:
    case BandKind::PageFooter: return {232, 240, 252};
    case BandKind::MasterData:
    case BandKind::DetailData: return {236, 248, 236};
    default: return {252, 246, 228};
    }
}

// A shape drawn by a function, for the page and the bands.
class Painted : public QGraphicsItem {
public:
    // The drawing function is stored and called on each paint, so everything it draws must be
    // captured by value.
    Painted(const QRectF& bounds, std::function<void(QPainter*)> paint) : m_bounds(bounds), m_paint(std::move(paint)) {}
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override { m_paint(p); }

private:
    QRectF m_bounds;
    std::function<void(QPainter*)> m_paint;
};

} // namespace

// One item of a band as the designer shows it: its box, its text with the
// expressions as written, its line or picture, its handles when selected.
class ItemGraphic : public QGraphicsItem {
public:
    // Holds its own copy of the item. The z value 2 puts items above the band strips (1) and the
    // sheet (0).
    ItemGraphic(const Item& item, const QRectF& rect, QImage image)
        : m_item(item), m_rect(rect), m_image(std::move(image))
    {
        setZValue(2);
    }
    // prepareGeometryChange must precede the change, so the scene re-indexes the old and new
    // bounds.
    void setRect(const QRectF& r)
    {
        prepareGeometryChange();
        m_rect = r;
    }
    const QRectF& rect() const { return m_rect; }
    void setSelected(bool s, double handleMm)
    {
        m_selected = s;
        m_handleMm = handleMm;
        update();
    }
    void setIssue(bool issue)
    {
        m_issue = issue;
        update();
    }
    // Padded by 3 mm so the handles, the issue outline and thick pens are repainted too.
    QRectF boundingRect() const override { return m_rect.normalized().adjusted(-3, -3, 3, 3); }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r = m_rect.normalized();
        // Pens are at least 0.1 mm wide so zero-width lines still show.
        const double lw = std::max(0.1, m_item.lineWidth);
        switch (m_item.kind) {
        case ItemKind::Text: paintText(p, r); break;
        case ItemKind::Line:
            p->setPen(QPen(Qt::black, lw));
            // Drawn from the raw corners rather than the normalized box, so a line with negative
            // width or height keeps its direction.
            p->drawLine(m_rect.topLeft(), m_rect.bottomRight());
            break;
        case ItemKind::Rect:
            p->setPen(QPen(Qt::black, lw));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            break;
        case ItemKind::Picture:
            if (!m_image.isNull()) {
                // Scaled to fit inside the box with its aspect kept, anchored top-left. An image
                // that is missing or fails to decode shows as a dashed crossed box.
                const QSizeF fitted = QSizeF(m_image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p->drawImage(QRectF(r.topLeft(), fitted), m_image);
            } else {
                p->setPen(QPen(Qt::gray, 0, Qt::DashLine));
                p->drawRect(r);
                p->drawLine(r.topLeft(), r.bottomRight());
                p->drawLine(r.topRight(), r.bottomLeft());
            }
            break;
        }
        if (m_issue) {
            p->setPen(QPen(QColor(220, 0, 0), 0.5, Qt::DashLine));
            p->setBrush(QColor(255, 0, 0, 30));
            p->drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        if (m_selected) {
            p->setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            p->setPen(QPen(QColor(0, 90, 200), 0));
            p->setBrush(Qt::white);
            // Handle size in millimetres, supplied by the canvas on each rebuild.
            const double s = m_handleMm;
            for (const QPointF& c : handles(r))
                p->drawRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s));
        }
    }

    // Handle index runs clockwise from top-left: 0 top-left, 1 top middle, 2 top-right, 3 right
    // middle, 4 bottom-right, 5 bottom middle, 6 bottom-left, 7 left middle. dragged() depends on
    // this numbering.
    static QVector<QPointF> handles(const QRectF& r)
    {
        const double cx = r.center().x(), cy = r.center().y();
        return {r.topLeft(),     {cx, r.top()},    r.topRight(),   {r.right(), cy},
                r.bottomRight(), {cx, r.bottom()}, r.bottomLeft(), {r.left(), cy}};
    }

private:
    void paintText(QPainter* p, const QRectF& r)
    {
        p->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
        p->setPen(QPen(Qt::black, std::max(0.1, m_item.lineWidth)));
        const auto edge = [&](int side, QPointF a, QPointF b) {
            if (m_item.borders & side)
                p->drawLine(a, b);
        };
        edge(TopBorder, r.topLeft(), r.topRight());
        edge(BottomBorder, r.bottomLeft(), r.bottomRight());
        edge(LeftBorder, r.topLeft(), r.bottomLeft());
        edge(RightBorder, r.topRight(), r.bottomRight());
        p->save();
        p->setClipRect(r);
        p->scale(kPaintUnit, kPaintUnit);
        QFont f(m_item.fontFamily);
        // The size is clamped to between 1 and kMaxFontPoints. For example, 9 pt is 3.175 mm,
        // which becomes a pixel size of 318 in hundredths of a millimetre.
        const double points = std::clamp(m_item.fontSize, 1.0, kMaxFontPoints);
        f.setPixelSize(std::max(1, int(std::lround(points * kPointMm / kPaintUnit))));
        f.setBold(m_item.bold);
        f.setItalic(m_item.italic);
        p->setFont(f);
        p->setPen(Qt::black);
        // The text box is inset by the padding on the left and right only, and expressed in
        // painter units.
        const QRectF box((r.left() + kTextPadding) / kPaintUnit, r.top() / kPaintUnit,
                         std::max(0.0, r.width() - 2 * kTextPadding) / kPaintUnit, r.height() / kPaintUnit);
        int flags = int(m_item.align);
        // Stretching texts wrap in the designer even when wordWrap is off.
        if (m_item.wordWrap || m_item.stretch)
            flags |= Qt::TextWordWrap;
        p->drawText(box, flags, m_item.text);
        p->restore();
    }

    Item m_item;
    QRectF m_rect;
    QImage m_image;
    bool m_selected = false, m_issue = false;
    double m_handleMm = 1.5;
};

// Scene millimetres are mapped to pixels at once. Every change of the document rebuilds the scene.
DesignCanvas::DesignCanvas(DesignDocument& document, QWidget* parent)
    : QGraphicsView(parent), m_doc(document), m_scene(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("tasarimsayfasi"));
    setScene(m_scene);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundBrush(QColor(150, 150, 150));
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::TextAntialiasing, true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const double px = pixelsPerMm();
    setTransform(QTransform::fromScale(px, px));
    connect(&m_doc, &DesignDocument::changed, this, &DesignCanvas::rebuild);
    rebuild();
}

// Logical DPI divided by 25.4 gives pixels per millimetre at zoom 1. For example, 96 dpi gives
// about 3.78.
double DesignCanvas::pixelsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }

void DesignCanvas::setZoom(double zoom)
{
    // Zoom is limited to between a quarter and four times.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    const double px = pixelsPerMm();
    setTransform(QTransform::fromScale(px, px));
    rebuild(); // the handles keep their size on screen
}

// Uses the band's real height, which may be 0, while drawing and bandAt() use at least 1 mm. The
// result is empty for a band not yet laid out by rebuild().
QRectF DesignCanvas::bandRect(int band) const
{
    const Band* b = m_doc.band(band);
    if (!b || band >= m_bandTops.size())
        return {};
    const PageSetup& pg = m_doc.layout().page;
    return {pg.leftMm, m_bandTops[band], pg.contentWidth(), b->height};
}

// Page coordinates: the left margin plus the item's x, and the band's top plus the item's y.
QRectF DesignCanvas::itemRect(ItemRef ref) const
{
    const Item* it = m_doc.item(ref);
    if (!it || ref.band >= m_bandTops.size())
        return {};
    return {m_doc.layout().page.leftMm + it->x, m_bandTops[ref.band] + it->y, it->w, it->h};
}

QPoint DesignCanvas::viewPoint(const QPointF& pageMm) const { return mapFromScene(pageMm); }

// Accepts x from the left edge of the gutter to the sheet's right edge. Zero-height bands count as
// 1 mm so they stay clickable.
int DesignCanvas::bandAt(const QPointF& pageMm) const
{
    const PageSetup& pg = m_doc.layout().page;
    if (pageMm.x() < -kGutterMm || pageMm.x() > pg.widthMm)
        return -1;
    for (int b = 0; b < m_bandTops.size(); ++b) {
        const double top = m_bandTops[b];
        if (pageMm.y() >= top && pageMm.y() < top + std::max(m_doc.layout().bands[b].height, 1.0))
            return b;
    }
    return -1;
}

void DesignCanvas::select(ItemRef ref)
{
    // A reference to an item or band that does not exist becomes the empty selection.
    if (ref.item >= 0 ? !m_doc.item(ref) : !m_doc.band(ref.band))
        ref = {};
    // The scene is rebuilt every time, but the signal fires only when the selection really
    // changed.
    const bool changed = !(ref == m_selection);
    m_selection = ref;
    rebuild();
    if (changed)
        emit selectionChanged(m_selection);
}

void DesignCanvas::setIssues(const QVector<ItemRef>& refs)
{
    // Unchanged issue lists skip the costly rebuild.
    if (refs == m_issues)
        return;
    m_issues = refs;
    rebuild();
}

void DesignCanvas::rebuild()
{
    // clear() deletes the graphics, so the pointers into them are dropped first.
    m_dragGraphic = nullptr;
    m_graphics.clear();
    m_scene->clear();
    const Layout& l = m_doc.layout();
    const PageSetup& pg = l.page;
    // A selection removed from the document is cleared here, and the change is signalled.
    if (m_selection.item >= 0 ? !m_doc.item(m_selection) : !m_doc.band(m_selection.band)) {
        if (!(m_selection == ItemRef{})) {
            m_selection = {};
            emit selectionChanged(m_selection);
        }
    }
    m_bandTops.clear();
    // Bands are stacked from the top margin, each at least 1 mm. For example, top margin 10 and
    // heights 40 and 0 give tops 10 and 50, and the stack ends at 51.
    double y = pg.topMm;
    for (const Band& b : l.bands) {
        m_bandTops.append(y);
        y += std::max(b.height, 1.0);
    }
    // The drawing reaches at least the sheet's height. When bands run past the sheet, it extends 5
    // mm below the last band and the overflow is shaded.
    const double bottom = std::max(pg.heightMm, y + 5);
    auto* page = new Painted(QRectF(0, 0, pg.widthMm, bottom), [pg, bottom](QPainter* p) {
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawRect(QRectF(0, 0, pg.widthMm, pg.heightMm));
        if (bottom > pg.heightMm) { // bands that run past the sheet
            p->setBrush(QColor(255, 235, 235));
            p->drawRect(QRectF(0, pg.heightMm, pg.widthMm, bottom - pg.heightMm));
            p->setPen(QPen(QColor(220, 0, 0), 0.6));
            p->drawLine(QPointF(0, pg.heightMm), QPointF(pg.widthMm, pg.heightMm));
        }
        p->setPen(QPen(QColor(225, 225, 225), 0));
        // For example, a content width of 190 mm gives 39 guides, from the left margin to the
        // right one.
        const int lines = int(std::max(0.0, pg.contentWidth()) / 5) + 1; // a guide every 5 mm
        for (int i = 0; i < lines; ++i)
            p->drawLine(QPointF(pg.leftMm + i * 5.0, 0), QPointF(pg.leftMm + i * 5.0, bottom));
        p->setPen(QPen(QColor(170, 170, 170), 0, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(pg.leftMm, pg.topMm, pg.contentWidth(), pg.contentHeight()));
    });
    page->setZValue(0);
    m_scene->addItem(page);
    for (int b = 0; b < l.bands.size(); ++b) {
        const Band& band = l.bands[b];
        const QRectF r(pg.leftMm, m_bandTops[b], pg.contentWidth(), std::max(band.height, 1.0));
        const bool selected = m_selection.band == b && m_selection.item < 0;
        const bool issue = m_issues.contains(ItemRef{b, -1});
        QString caption = bandKindCaption(band.kind);
        if (!band.source.isEmpty())
            caption += QStringLiteral(": ") + band.source;
        // Each band graphic spans the gutter and the sheet, so its caption sits left of the page.
        auto* g = new Painted(QRectF(-kGutterMm, r.top(), kGutterMm + pg.widthMm, r.height()),
                              [r, band, caption, selected, issue](QPainter* p) {
                                  QColor c = bandColour(band.kind);
                                  if (selected)
                                      c = c.darker(115);
                                  p->setPen(Qt::NoPen);
                                  p->setBrush(c);
                                  p->drawRect(r);
                                  p->drawRect(QRectF(-kGutterMm + 1, r.top(), kGutterMm - 2, r.height()));
                                  p->setPen(QPen(issue ? QColor(220, 0, 0) : QColor(120, 120, 120), 0, Qt::DashLine));
                                  p->drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
                                  p->save();
                                  p->scale(kPaintUnit, kPaintUnit);
                                  QFont f(QStringLiteral("DejaVu Sans"));
                                  f.setPixelSize(int(2.6 / kPaintUnit));
                                  f.setBold(selected);
                                  p->setFont(f);
                                  p->setPen(issue ? QColor(200, 0, 0) : Qt::black);
                                  p->drawText(QRectF((-kGutterMm + 2) / kPaintUnit, r.top() / kPaintUnit,
                                                     (kGutterMm - 4) / kPaintUnit, r.height() / kPaintUnit),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
                                  p->restore();
                              });
        g->setZValue(1);
        m_scene->addItem(g);
        for (int i = 0; i < band.items.size(); ++i) {
            const ItemRef ref{b, i};
            auto* ig = new ItemGraphic(band.items[i], itemRect(ref), picture(band.items[i].data));
            // Handle size in millimetres for the current zoom.
            ig->setSelected(ref == m_selection, kHandlePx / pixelsPerMm());
            ig->setIssue(m_issues.contains(ref));
            m_scene->addItem(ig);
            m_graphics.append(ig);
            if (ref == m_selection)
                m_dragGraphic = ig;
        }
    }
    // Leaves a small margin around the gutter and the drawing.
    m_scene->setSceneRect(QRectF(-kGutterMm - 2, -4, kGutterMm + pg.widthMm + 6, bottom + 8));
    // Pictures no longer in the layout are forgotten.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!it->used) {
            it = m_pictures.erase(it);
            continue;
        }
        // Reset so that the next rebuild must mark each picture again to keep it.
        it->used = false;
        ++it;
    }
}

// The cache is keyed by the raw bytes. A failed decode is marked as tried and not retried. Empty
// data returns a null image without adding an entry.
QImage DesignCanvas::picture(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    // Decoded once, not on every change of the layout.
    Picture& p = m_pictures[data];
    if (p.image.isNull() && !p.tried) {
        p.image = QImage::fromData(data);
        p.tried = true;
    }
    p.used = true;
    return p.image;
}

ItemRef DesignCanvas::itemAt(const QPointF& pageMm) const
{
    const Layout& l = m_doc.layout();
    constexpr double kSlack = 1.0; // lines are thin: a millimetre either side counts
    // The selected item first, then the ones drawn last (on top).
    if (m_selection.item >= 0
        && itemRect(m_selection).normalized().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(pageMm))
        return m_selection;
    // Only lines get the extra slack. If nothing is hit, the result is the empty reference.
    for (int b = int(l.bands.size()) - 1; b >= 0; --b) {
        for (int i = int(l.bands[b].items.size()) - 1; i >= 0; --i) {
            const Item& it = l.bands[b].items[i];
            const double slack = it.kind == ItemKind::Line ? kSlack : 0;
            if (itemRect({b, i}).normalized().adjusted(-slack, -slack, slack, slack).contains(pageMm))
                return {b, i};
        }
    }
    return {};
}

int DesignCanvas::handleAt(const QPointF& pageMm) const
{
    if (m_selection.item < 0)
        return -1;
    // A handle is hit within one drawn handle size of its centre, which is twice the drawn
    // half-width, so it is easier to grab than it looks.
    const double s = kHandlePx / pixelsPerMm();
    const QVector<QPointF> hs = ItemGraphic::handles(itemRect(m_selection).normalized());
    for (int h = 0; h < hs.size(); ++h)
        if (std::abs(hs[h].x() - pageMm.x()) <= s && std::abs(hs[h].y() - pageMm.y()) <= s)
            return h;
    return -1;
}

// Works from the rectangle and press point saved at mousePressEvent, not from the previous move. A
// resize snaps the pointer's offset and moves the edges that belong to the grabbed handle.
QRectF DesignCanvas::dragged(Drag drag, const QPointF& pageMm) const
{
    const QPointF d = pageMm - m_pressMm;
    QRectF r = m_startRect;
    const double left = m_doc.layout().page.leftMm;
    if (drag == Drag::Move) {
        // Snapped within the band: x and y of the item, not of the page.
        r.moveTo(left + snapToGrid(r.x() - left + d.x()), r.y() + snapToGrid(d.y()));
        return r;
    }
    const double dx = snapToGrid(d.x()), dy = snapToGrid(d.y());
    switch (m_handle) {
    case 0: r.setTopLeft(r.topLeft() + QPointF(dx, dy)); break;
    case 1: r.setTop(r.top() + dy); break;
    case 2: r.setTopRight(r.topRight() + QPointF(dx, dy)); break;
    case 3: r.setRight(r.right() + dx); break;
    case 4: r.setBottomRight(r.bottomRight() + QPointF(dx, dy)); break;
    case 5: r.setBottom(r.bottom() + dy); break;
    case 6: r.setBottomLeft(r.bottomLeft() + QPointF(dx, dy)); break;
    case 7: r.setLeft(r.left() + dx); break;
    default: break;
    }
    return r;
}

void DesignCanvas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(e);
        return;
    }
    // Focus is taken so that arrow keys and Delete reach keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    const QPointF at = mapToScene(e->position().toPoint());
    m_pressMm = at;
    // The checks run in order: handles of the selected item, then band edges, then items, then
    // empty band area.
    m_handle = handleAt(at);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        m_startRect = itemRect(m_selection).normalized();
        return;
    }
    // A band's lower edge sets its height.
    for (int b = 0; b < m_bandTops.size(); ++b) {
        const QRectF r = bandRect(b);
        // The edge is caught within five screen pixels, but not where an item lies under the
        // pointer.
        if (std::abs(at.y() - r.bottom()) <= 2.5 / pixelsPerMm() * 2 && at.x() >= r.left() && at.x() <= r.right()
            && !(itemAt(at).band >= 0)) {
            select({b, -1});
            m_drag = Drag::BandHeight;
            m_dragBandHeight = r.height();
            m_startRect = r;
            return;
        }
    }
    const ItemRef hit = itemAt(at);
    if (hit.item >= 0) {
        select(hit);
        m_drag = Drag::Move;
        m_startRect = itemRect(hit);
        return;
    }
    m_drag = Drag::None;
    const int band = bandAt(at);
    select(band >= 0 ? ItemRef{band, -1} : ItemRef{});
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF at = mapToScene(e->position().toPoint());
    if (m_drag == Drag::None) {
        const bool edge = handleAt(at) >= 0;
        // Hovering over a handle of the selected item shows the resize cursor.
        viewport()->setCursor(edge ? Qt::SizeAllCursor : Qt::ArrowCursor);
        QGraphicsView::mouseMoveEvent(e);
        return;
    }
    if (m_drag == Drag::BandHeight) {
        // Only the value is tracked while dragging. The band changes in the document on release.
        m_dragBandHeight = std::max(0.0, snapToGrid(m_startRect.height() + at.y() - m_pressMm.y()));
        return;
    }
    if (m_dragGraphic)
        m_dragGraphic->setRect(dragged(m_drag, at));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    // The drag state is reset first, so every return path ends the drag.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (e->button() != Qt::LeftButton || drag == Drag::None) {
        QGraphicsView::mouseReleaseEvent(e);
        return;
    }
    const QPointF at = mapToScene(e->position().toPoint());
    if (drag == Drag::BandHeight) {
        // Copies the band and commits the new height through setBand().
        Band b = m_doc.layout().bands[m_selection.band];
        b.height = std::max(0.0, snapToGrid(m_startRect.height() + at.y() - m_pressMm.y()));
        m_doc.setBand(m_selection.band, b, QStringLiteral("bant yüksekliği"));
        return;
    }
    // A release at the press point leaves the geometry alone.
    if (at == m_pressMm)
        return; // a click selects only
    const QRectF r = dragged(drag, at);
    const double left = m_doc.layout().page.leftMm;
    if (drag == Drag::Move) {
        const int target = bandAt(at);
        // A move that ends over another band hands the item to that band. Its x is relative to the
        // left margin and its y is clamped to the band's top.
        if (target >= 0 && target != m_selection.band) {
            const QPointF pos(r.x() - left, std::max(0.0, r.y() - m_bandTops[target]));
            select(m_doc.moveItemToBand(m_selection, target, pos));
            return;
        }
    }
    const double top = m_bandTops.value(m_selection.band);
    const Item* it = m_doc.item(m_selection);
    QRectF inBand = r.translated(-left, -top);
    // Lines keep their raw rectangle so their direction survives. Other kinds are normalized to a
    // non-negative width and height.
    if (it && it->kind != ItemKind::Line)
        inBand = inBand.normalized();
    m_doc.setItemGeometry(m_selection, inBand);
}

void DesignCanvas::keyPressEvent(QKeyEvent* e)
{
    // Arrows move the selected item one grid step, or resize it with Shift held. Delete removes
    // the selected item, or the band when a band alone is selected.
    const Item* it = m_doc.item(m_selection);
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
        if (it)
            m_doc.removeItem(m_selection);
        else if (m_doc.band(m_selection.band))
            m_doc.removeBand(m_selection.band);
        else
            break;
        e->accept();
        return;
    default: break;
    }
    if ((dx || dy) && it) {
        QRectF r(it->x, it->y, it->w, it->h);
        if (e->modifiers() & Qt::ShiftModifier)
            r.setSize(r.size() + QSizeF(dx * kGridMm, dy * kGridMm));
        else
            r.translate(dx * kGridMm, dy * kGridMm);
        m_doc.setItemGeometry(m_selection, r);
        e->accept();
        return;
    }
    QGraphicsView::keyPressEvent(e);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* e)
{
    // Only drags carrying a field expression are accepted, and only over a band.
    if (e->mimeData()->hasFormat(kFieldMimeType))
        e->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(kFieldMimeType) && bandAt(mapToScene(e->position().toPoint())) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* e)
{
    const QPointF at = mapToScene(e->position().toPoint());
    const int band = bandAt(at);
    if (!e->mimeData()->hasFormat(kFieldMimeType) || band < 0) {
        e->ignore();
        return;
    }
    // The expression is cut to 500 characters. The new text is a 40 × 5 mm box snapped to the grid
    // at the drop point, with y clamped to the band's top.
    const QString expr = QString::fromUtf8(e->mimeData()->data(kFieldMimeType)).left(500);
    Item t;
    t.text = expr;
    t.x = snapToGrid(at.x() - m_doc.layout().page.leftMm);
    t.y = snapToGrid(std::max(0.0, at.y() - m_bandTops[band]));
    t.w = 40;
    t.h = 5;
    // Selects the new item through the reference addItem() returns.
    select(m_doc.addItem(band, t));
    e->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
}

} // namespace report
