#pragma once
// The page of the template being designed, at its real size in millimetres: its
// bands one under the other with their names at the left, and their items.
// Clicking selects an item or a band; dragging moves an item (into another band
// too), its handles resize it and a band's lower edge sets the band's height,
// all on the millimetre grid; the arrow keys move the selected item (with Shift
// they resize it) and Delete removes it. A field dropped from the field list
// becomes a text item showing that field. Every change goes to the document.
#include "src/platform/report/designer/designdocument.h"

#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QVector>

namespace report {

class ItemGraphic;

// The MIME type of a field dragged from the field list; the data is its expression.
inline const QString kFieldMimeType = QStringLiteral("application/x-orvelta-field");

class DesignCanvas : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignCanvas(DesignDocument& document, QWidget* parent = nullptr);

    ItemRef selection() const { return m_selection; }
    void select(ItemRef ref);
    // Places marked as not printable (drawn with a red frame).
    void setIssues(const QVector<ItemRef>& refs);

    // Where a band lies on the page, and where an item of it lies (millimetres on the page).
    QRectF bandRect(int band) const;
    QRectF itemRect(ItemRef ref) const;
    // The view's pixel of a point in millimetres on the page, for tests driving the mouse.
    QPoint viewPoint(const QPointF& pageMm) const;
    // The band at a point of the page, -1 when none.
    int bandAt(const QPointF& pageMm) const;
    double pixelsPerMm() const;
    // 1 shows the page at its real size.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

signals:
    void selectionChanged(report::ItemRef ref);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    void rebuild();
    ItemRef itemAt(const QPointF& pageMm) const;
    int handleAt(const QPointF& pageMm) const; // 0..7 around the selected item, -1 none
    QRectF dragged(Drag drag, const QPointF& pageMm) const;
    QImage picture(const QByteArray& data);

    struct Picture {
        QImage image;
        bool tried = false, used = false;
    };
    QHash<QByteArray, Picture> m_pictures; // kept pictures by their bytes

    DesignDocument& m_doc;
    QGraphicsScene* m_scene;
    QVector<double> m_bandTops;
    QVector<ItemGraphic*> m_graphics; // of the selected... every item, band by band
    QVector<ItemRef> m_issues;
    ItemRef m_selection;
    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPointF m_pressMm;
    QRectF m_startRect;
    ItemGraphic* m_dragGraphic = nullptr;
    double m_dragBandHeight = 0;
    double m_zoom = 1;
};

} // namespace report
