/*
 * Walks a layout band by band and item by item and collects every place that will not print as
 * built, each as a LayoutIssue naming where it is and what is wrong. Band checks cover the data
 * source and the band's height against the page's content height. Item checks cover the page
 * edges, the band's edges, zero size, font size against the box and the page, names no data source
 * knows, and pictures that do not decode. Heights of title, page header and page footer bands are
 * summed for one issue about the whole layout, addressed as band and item -1.
 */
#include "src/platform/report/designer/layoutcheck.h"

#include "src/platform/report/datasource.h"
#include "src/platform/report/expression.h"

#include <QImage>

namespace report {

namespace {

// A tolerance in millimetres, so small rounding in stored sizes does not raise issues.
constexpr double kEps = 0.01;
// One point is 1/72 inch, about 0.353 mm.
constexpr double kPointMm = 25.4 / 72;
constexpr double kLineSpacing = 1.15; // a line is about this many times the font size

// The unknown names of an expression's terms.
void unknownNames(const Term& t, const DataSources& sources, QStringList* out)
{
    // Each unknown name is listed once however often it appears.
    auto add = [out](const QString& name) {
        if (!out->contains(name))
            out->append(name);
    };
    switch (t.kind) {
    case Term::Field:
    case Term::Sum: {
        const DataSource* src = sources.find(t.source);
        // A field or sum is unknown when its source is missing or has no such column, and is named
        // as source."field".
        if (!src || src->column(t.field) < 0)
            add(t.source + QStringLiteral(".\"") + t.field + QLatin1Char('"'));
        break;
    }
    case Term::Count:
        // A count names only a source, so only the source is checked.
        if (!sources.find(t.source))
            add(t.source);
        break;
    case Term::Roman:
        // The inner term is checked in its place.
        if (t.inner)
            unknownNames(*t.inner, sources, out);
        break;
    // A term that did not parse is listed by its own text.
    case Term::Error: add(t.text); break;
    default: break;
    }
}

} // namespace

QString itemCaption(const Item& item)
{
    switch (item.kind) {
    case ItemKind::Text: {
        QString t = item.text.simplified();
        // Whitespace is collapsed first; longer texts keep 29 characters plus an ellipsis, so a
        // caption is at most 30 characters.
        if (t.size() > 30)
            t = t.left(29) + QStringLiteral("…");
        return t.isEmpty() ? QStringLiteral("boş yazı") : QStringLiteral("\"%1\"").arg(t);
    }
    case ItemKind::Line: return QStringLiteral("çizgi");
    case ItemKind::Rect: return QStringLiteral("çerçeve");
    case ItemKind::Picture: return QStringLiteral("resim");
    }
    return {};
}

QVector<LayoutIssue> checkLayout(const Layout& layout, const DataSources* sources)
{
    QVector<LayoutIssue> issues;
    const PageSetup& pg = layout.page;
    double fixedHeight = 0;
    for (int b = 0; b < layout.bands.size(); ++b) {
        const Band& band = layout.bands[b];
        // Bands are numbered from 1 for the user, as in "3. bant (Ana Veri)".
        const QString bandName = QStringLiteral("%1. bant (%2)").arg(b + 1).arg(bandKindCaption(band.kind));
        auto issue = [&](int item, const QString& what) {
            const QString where =
                item < 0 ? bandName : QStringLiteral("%1, %2").arg(bandName, itemCaption(band.items[item]));
            issues.append({{b, item}, QStringLiteral("%1: %2").arg(where, what)});
        };
        const bool data = band.kind == BandKind::MasterData || band.kind == BandKind::DetailData;
        // A missing source is reported instead of an unknown one, and the unknown check runs only
        // when sources are given.
        if (data && band.source.trimmed().isEmpty())
            issue(-1, QStringLiteral("veri kaynağı seçilmemiş."));
        else if (data && sources && !sources->find(band.source))
            issue(-1, QStringLiteral("veri kaynağı bilinmiyor (%1).").arg(band.source));
        if (band.height > pg.contentHeight() + kEps)
            issue(-1, QStringLiteral("bant sayfaya sığmıyor; kesilerek basılır."));
        if (band.kind == BandKind::ReportTitle || band.kind == BandKind::PageHeader
            || band.kind == BandKind::PageFooter)
            fixedHeight += band.height;
        for (int i = 0; i < band.items.size(); ++i) {
            const Item& it = band.items[i];
            // x is measured from the left margin, so the margin is added for a position on the
            // page; min and max let a line with a negative width or height count correctly.
            const double left = pg.leftMm + std::min(it.x, it.x + it.w);
            const double right = pg.leftMm + std::max(it.x, it.x + it.w);
            const double top = std::min(it.y, it.y + it.h);
            const double bottom = std::max(it.y, it.y + it.h);
            // An item off the page is not also reported as outside its band, and a stretching band
            // is not checked at its bottom.
            if (left < -kEps || right > pg.widthMm + kEps)
                issue(i, QStringLiteral("sayfanın dışında kalıyor; basılmaz."));
            else if (top < -kEps || (!band.stretch && bottom > band.height + kEps))
                issue(i, QStringLiteral("bandının dışına taşıyor."));
            if (it.kind != ItemKind::Line && (it.w <= kEps || it.h <= kEps))
                issue(i, QStringLiteral("boyutu sıfır; görünmez."));
            if (it.kind == ItemKind::Text) {
                // The font is clamped to the largest size that prints; a 10 point line is 10 ×
                // 0.353 × 1.15 ≈ 4.06 mm, so it fits a 5 mm box but not a 4 mm one.
                const double line = std::min(it.fontSize, kMaxFontPoints) * kPointMm * kLineSpacing;
                if (it.fontSize > kMaxFontPoints)
                    issue(i, QStringLiteral("yazı boyu (%1 punto) çok büyük; %2 punto basılır.")
                                 .arg(it.fontSize)
                                 .arg(kMaxFontPoints));
                // A stretching text fails only when one line is taller than the page; a fixed box
                // is skipped when it has no height, already reported as zero size, or no text.
                if (it.stretch && line > pg.contentHeight() + kEps)
                    issue(i, QStringLiteral("bir satırı sayfaya sığmıyor; kesilerek basılır."));
                else if (!it.stretch && it.h > kEps && line > it.h + kEps && !it.text.isEmpty())
                    issue(i, QStringLiteral("yazı boyu (%1 punto) kutusuna sığmıyor.").arg(it.fontSize));
                if (sources) {
                    QStringList names;
                    for (const Term& t : parseExpression(it.text).terms)
                        unknownNames(t, *sources, &names);
                    for (const QString& n : names)
                        issue(i, QStringLiteral("bilinmeyen ad: %1").arg(n));
                }
            }
            // A picture with no bytes is not reported; only bytes that do not decode are.
            if (it.kind == ItemKind::Picture && !it.data.isEmpty() && QImage::fromData(it.data).isNull())
                issue(i, QStringLiteral("resim okunamıyor."));
        }
    }
    // When the summed heights exceed the page's content height, no room is left for data bands on
    // a page.
    if (fixedHeight > pg.contentHeight() + kEps)
        issues.append(
            {{-1, -1}, QStringLiteral("Başlık ve sayfa bantları sayfadan uzun; veri bantlarına yer kalmıyor.")});
    return issues;
}

} // namespace report
