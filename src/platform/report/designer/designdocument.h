#pragma once
// The template being designed and every change made to it. Each change is one
// step of an undo stack that keeps the layout before and after it, so undo and
// redo give back exactly what was there. No widgets: the designer window shows
// the document and asks it for changes, and tests drive it the same way.
#include "src/platform/report/layout.h"

#include <QObject>
#include <QRectF>
#include <QUndoStack>

namespace report {

// An item of a band, or (item < 0) the band itself.
struct ItemRef {
    int band = -1;
    int item = -1;
    bool operator==(const ItemRef&) const = default;
};

// The caption a user reads for a band kind ("Sayfa Başlığı").
QString bandKindCaption(BandKind kind);

// Positions and sizes move in steps of this many millimetres.
constexpr double kGridMm = 1.0;
double snapToGrid(double mm);

// Pictures kept in a template are at most this large, so a template stays well under its limit.
constexpr qsizetype kMaxPictureFileBytes = qsizetype(1024) * 1024;

struct PictureFile {
    QByteArray bytes; // empty when refused
    QString error;    // Turkish, why it was refused
    QString detail;
};
// Reads a picture file for a picture item: refused when too large or not an image.
PictureFile readPictureFile(const QString& path);

class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(const Layout& layout, QObject* parent = nullptr);

    const Layout& layout() const { return m_layout; }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    const Band* band(int index) const;
    const Item* item(ItemRef ref) const;

    // Each change below is one undo step; a reference that does not exist changes nothing.
    ItemRef addItem(int band, const Item& item);
    bool removeItem(ItemRef ref);
    // Changes with the same mergeKey in a row (typing into one text) make one step.
    bool setItem(ItemRef ref, const Item& item, const QString& what, int mergeKey = -1);
    // Moves or resizes an item to the rectangle (millimetres within its band), snapped to the grid.
    bool setItemGeometry(ItemRef ref, const QRectF& rect);
    // Moves an item into another band at the given position.
    ItemRef moveItemToBand(ItemRef ref, int band, const QPointF& pos);
    // A new band of the kind at its usual place in print order (after `after` for the
    // data and group bands when given); returns its index.
    int addBand(BandKind kind, int after = -1, const QString& source = {});
    bool removeBand(int band);
    bool setBand(int band, const Band& value, const QString& what);
    bool setPage(const PageSetup& page);
    // The whole layout at once (the standard layout brought back).
    void setLayout(const Layout& layout, const QString& what);

signals:
    void changed();

private:
    friend class LayoutChange;
    void commit(const QString& what, const Layout& after, int mergeKey = -1);
    void replace(const Layout& layout);

    Layout m_layout;
    QUndoStack m_undo;
};

} // namespace report
