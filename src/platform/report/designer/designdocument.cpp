/*
 * Holds the layout being designed and turns each edit into a LayoutChange command on the undo
 * stack. Every editing method copies the current layout, changes the copy and hands it to commit,
 * which pushes a command holding the layout before and after. Pushing runs redo, which swaps the
 * copy in through replace and emits changed. Because of that order, a method can read m_layout
 * right after commit to find where its change landed. Free helpers give band captions, grid
 * snapping and the checked reading of picture files.
 */
#include "src/platform/report/designer/designdocument.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUndoCommand>
#include <cmath>

namespace report {

QString bandKindCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("Rapor Başlığı");
    case BandKind::PageHeader: return QStringLiteral("Sayfa Başlığı");
    case BandKind::ColumnHeader: return QStringLiteral("Sütun Başlığı");
    case BandKind::GroupHeader: return QStringLiteral("Grup Başlığı");
    case BandKind::MasterData: return QStringLiteral("Ana Veri");
    case BandKind::DetailData: return QStringLiteral("Alt Veri");
    case BandKind::GroupFooter: return QStringLiteral("Grup Sonu");
    case BandKind::Summary: return QStringLiteral("Özet");
    case BandKind::PageFooter: return QStringLiteral("Sayfa Sonu");
    }
    // A value outside the listed kinds gets an empty caption.
    return {};
}

double snapToGrid(double mm)
{
    // NaN or an infinity snaps to 0, so no non-finite coordinate reaches the layout.
    if (!std::isfinite(mm))
        return 0;
    // Rounds to the nearest grid step: with a 1 mm grid, 12.4 becomes 12 and 12.5 becomes 13.
    return std::round(mm / kGridMm) * kGridMm;
}

PictureFile readPictureFile(const QString& path)
{
    PictureFile r;
    QFile f(path);
    // On failure the reason goes to error and the system's own message to detail; bytes stay
    // empty.
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Resim dosyası açılamadı: %1").arg(path);
        r.detail = f.errorString();
        return r;
    }
    // The size is checked before reading, so a large file is refused without loading it.
    if (f.size() > kMaxPictureFileBytes) {
        r.error = QStringLiteral("Resim dosyası çok büyük (en çok %1 KB olabilir).").arg(kMaxPictureFileBytes / 1024);
        return r;
    }
    // One byte more than allowed tells a file that grew while it was read.
    QByteArray bytes = f.read(kMaxPictureFileBytes + 1);
    if (bytes.size() > kMaxPictureFileBytes) {
        r.error = QStringLiteral("Resim dosyası çok büyük (en çok %1 KB olabilir).").arg(kMaxPictureFileBytes / 1024);
        return r;
    }
    QBuffer buf(&bytes);
    QImageReader reader(&buf);
    reader.setAllocationLimit(64); // megabytes; a hostile header cannot ask for more
    // The image is decoded only to prove the bytes are a readable picture; the file's bytes, not
    // the decoded image, are what is kept.
    const QImage image = reader.read();
    if (image.isNull()) {
        r.error = QStringLiteral("Seçilen dosya bir resim değil ya da bozuk: %1").arg(path);
        r.detail = reader.errorString();
        return r;
    }
    r.bytes = bytes;
    return r;
}

// One change: the layout before and after it.
class LayoutChange : public QUndoCommand {
public:
    // A mergeKey below 0 means the step never merges with its neighbours.
    LayoutChange(DesignDocument& doc, const QString& what, Layout before, Layout after, int mergeKey)
        : QUndoCommand(what), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(mergeKey)
    {}
    void undo() override { m_doc.replace(m_before); }
    void redo() override { m_doc.replace(m_after); }
    // QUndoStack tries mergeWith only when the new command and the top one report the same id
    // other than -1, so every mergeable change shares id 1 and the key itself is compared in
    // mergeWith.
    int id() const override { return m_mergeKey < 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* o = static_cast<const LayoutChange*>(other);
        if (o->m_mergeKey != m_mergeKey)
            return false;
        // The merged step keeps its own before layout and takes the newer after layout, so one
        // undo returns past the whole run.
        m_after = o->m_after;
        return true;
    }

private:
    DesignDocument& m_doc;
    Layout m_before, m_after;
    int m_mergeKey;
};

DesignDocument::DesignDocument(const Layout& layout, QObject* parent) : QObject(parent), m_layout(layout) {}

const Band* DesignDocument::band(int index) const
{
    return index >= 0 && index < m_layout.bands.size() ? &m_layout.bands[index] : nullptr;
}

const Item* DesignDocument::item(ItemRef ref) const
{
    const Band* b = band(ref.band);
    return b && ref.item >= 0 && ref.item < b->items.size() ? &b->items[ref.item] : nullptr;
}

void DesignDocument::commit(const QString& what, const Layout& after, int mergeKey)
{
    // An edit that changes nothing leaves no empty undo step and emits no changed.
    if (after == m_layout)
        return;
    m_undo.push(new LayoutChange(*this, what, m_layout, after, mergeKey)); // push runs redo()
}

void DesignDocument::replace(const Layout& layout)
{
    m_layout = layout;
    emit changed();
}

ItemRef DesignDocument::addItem(int band, const Item& item)
{
    // A missing band yields the default reference (-1, -1).
    if (!this->band(band))
        return {};
    Layout after = m_layout;
    after.bands[band].items.append(item);
    commit(QStringLiteral("öğe ekleme"), after);
    // commit has already swapped in the new layout, so the appended item is the last one of the
    // band.
    return {band, int(m_layout.bands[band].items.size()) - 1};
}

bool DesignDocument::removeItem(ItemRef ref)
{
    if (!item(ref))
        return false;
    Layout after = m_layout;
    after.bands[ref.band].items.removeAt(ref.item);
    commit(QStringLiteral("öğe silme"), after);
    return true;
}

bool DesignDocument::setItem(ItemRef ref, const Item& value, const QString& what, int mergeKey)
{
    if (!item(ref))
        return false;
    Layout after = m_layout;
    after.bands[ref.band].items[ref.item] = value;
    commit(what, after, mergeKey);
    return true;
}

bool DesignDocument::setItemGeometry(ItemRef ref, const QRectF& rect)
{
    const Item* it = item(ref);
    if (!it)
        return false;
    Item moved = *it;
    moved.x = snapToGrid(rect.x());
    moved.y = snapToGrid(rect.y());
    moved.w = snapToGrid(rect.width());
    moved.h = snapToGrid(rect.height());
    // A line may have no height or width; a box keeps at least one grid step.
    if (moved.kind != ItemKind::Line) {
        moved.w = std::max(moved.w, kGridMm);
        moved.h = std::max(moved.h, kGridMm);
    }
    // The step is named a move when the snapped size equals the old one, otherwise a resize.
    const bool sameSize = qFuzzyCompare(moved.w, it->w) && qFuzzyCompare(moved.h, it->h);
    return setItem(ref, moved, sameSize ? QStringLiteral("taşıma") : QStringLiteral("boyutlandırma"));
}

ItemRef DesignDocument::moveItemToBand(ItemRef ref, int band, const QPointF& pos)
{
    const Item* it = item(ref);
    if (!it || !this->band(band))
        return {};
    if (band == ref.band) {
        // Within its own band this is a plain move, snapped and kept at least one grid step wide
        // by setItemGeometry.
        setItemGeometry(ref, QRectF(pos, QSizeF(it->w, it->h)));
        return ref;
    }
    Item moved = *it;
    // Across bands only the position is snapped; the size is kept as it was.
    moved.x = snapToGrid(pos.x());
    moved.y = snapToGrid(pos.y());
    Layout after = m_layout;
    // Removing first shifts later items of the source band down by one; the moved item goes to the
    // end of the target band, which is why the returned index is the last.
    after.bands[ref.band].items.removeAt(ref.item);
    after.bands[band].items.append(moved);
    commit(QStringLiteral("taşıma"), after);
    return {band, int(m_layout.bands[band].items.size()) - 1};
}

namespace {

// Where a new band of the kind goes in print order.
int usualPlace(const Layout& l, BandKind kind, int after)
{
    const int n = int(l.bands.size());
    auto firstOf = [&](BandKind k) {
        for (int i = 0; i < n; ++i)
            if (l.bands[i].kind == k)
                return i;
        return -1;
    };
    switch (kind) {
    // A report title goes first; a page header right after the first report title, or first when
    // there is none; a page footer last.
    case BandKind::ReportTitle: return 0;
    case BandKind::PageHeader: return firstOf(BandKind::ReportTitle) + 1;
    case BandKind::PageFooter: return n;
    default: break;
    }
    int end = n; // the summary and the page footer stay last
    for (BandKind k : {BandKind::Summary, BandKind::PageFooter}) {
        const int at = firstOf(k);
        if (at >= 0)
            end = std::min(end, at);
    }
    if (kind == BandKind::Summary)
        return end;
    // A data or group band follows `after` when that lies before the summary and footer, but never
    // before the page header. With bands title, page header, master data, summary, page footer:
    // after 0 gives max(1, 2) = 2, after 2 gives 3, and no or an out-of-range `after` gives 3.
    if (after >= 0 && after < n && after + 1 <= end)
        return std::max(after + 1, firstOf(BandKind::PageHeader) + 1);
    return end;
}

} // namespace

int DesignDocument::addBand(BandKind kind, int after, const QString& source)
{
    Band b;
    b.kind = kind;
    // New bands start 10 mm high; only data bands keep the given source.
    b.height = 10;
    if (kind == BandKind::MasterData || kind == BandKind::DetailData)
        b.source = source;
    const int at = usualPlace(m_layout, kind, after);
    Layout l = m_layout;
    l.bands.insert(at, b);
    // An insertion always changes the layout, so this always adds a step and the returned index is
    // where the band now is.
    commit(QStringLiteral("bant ekleme"), l);
    return at;
}

bool DesignDocument::removeBand(int band)
{
    if (!this->band(band))
        return false;
    Layout after = m_layout;
    // The band's items go with it.
    after.bands.removeAt(band);
    commit(QStringLiteral("bant silme"), after);
    return true;
}

bool DesignDocument::setBand(int band, const Band& value, const QString& what)
{
    if (!this->band(band))
        return false;
    Layout after = m_layout;
    after.bands[band] = value;
    commit(what, after);
    return true;
}

bool DesignDocument::setPage(const PageSetup& page)
{
    Layout after = m_layout;
    after.page = page;
    // Returns true even when the page was already the same and commit added no step.
    commit(QStringLiteral("sayfa"), after);
    return true;
}

void DesignDocument::setLayout(const Layout& layout, const QString& what) { commit(what, layout); }

} // namespace report
