/*
 * Turns a Layout and its data sources into pages of positioned items without drawing them. The
 * constructor parses item texts, collects the aggregates each source needs and groups bands into
 * sections. prepare measures fonts on a device, then calls fillPage repeatedly over a StreamState
 * that yields band instances in print order, and stores the state at the start of each page.
 * page() replays fillPage from a stored state, so any page can be rebuilt with the final page
 * count known. A band that does not fit is carried whole or split, and the rest is kept for the
 * next page.
 */
#include "src/platform/report/paginator.h"

#include "src/platform/report/expression.h"
#include "src/platform/ui/numberformat.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QPaintDevice>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace report {

namespace {

// Tolerance in millimetres for position comparisons, so rounding does not push out a band that
// exactly fits.
constexpr double kEps = 0.01;
constexpr double kTextPadding = 0.8; // mm between a text and the sides of its box
// Limit for picture bytes, checked for template data, field values and files alike.
constexpr qsizetype kMaxPictureBytes = qsizetype(16) * 1024 * 1024;

// Per-item data: compile sets the expression and font, and prepare sets the device-bound font,
// metrics and line height.
struct CompiledItem {
    Expression expr;
    QFont font;
    double lineHeight = 0;                // mm
    // Empty until prepare binds it to the measuring device.
    std::optional<QFontMetricsF> metrics; // of the measuring device
    double wideChar = 0;                  // px; a line of fewer characters than fit at this width is not cut
};

struct CompiledBand {
    QVector<CompiledItem> items;
    // Item indices sorted by y; stable, so items with equal tops keep their template order. lay
    // needs the items top-down for stretch shifting.
    QVector<int> order; // items by their top
    // The band's groupBy text wrapped in brackets.
    Expression groupKey;
};

// A band and the rows it is printed for.
struct Instance {
    int band = -1;
    // A copy of the current row per source taken when queued, so a band laid out later still shows
    // the row it belongs to.
    QHash<QString, int> rows;
    // The value printed by [Line#].
    int line = 0;
    int groupLevel = -1;                  // group headers and footers
    // A copy taken when the group closed; null makes lay use the running report totals.
    std::shared_ptr<const Totals> totals; // a group footer's own totals
};

struct Section {
    int columnHeader = -1;
    QVector<int> groupHeaders;
    int master = -1;
    QVector<int> details;
    QVector<int> groupFooters; // innermost first
};

// The position in the band stream. It is copied into every stored page start, so it holds values
// only.
struct StreamState {
    enum Stage { Title, SectionStart, Rows, Summary, End };
    Stage stage = Title;
    // Index into sections, -1 before the first one; row is the current master row, -1 before the
    // first.
    int section = -1;
    int row = -1;
    // Index into the section's details, -1 when none are pending; detailRow is the last detail row
    // emitted, -1 before any.
    int detail = -1;
    int detailRow = -1;
    // Group keys of the current row, and one set of totals per group level.
    QVector<QString> groupKeys;
    QVector<Totals> groupTotals;
    Totals reportTotals;
    QHash<QString, int> rows;
    int line = 0;
    // Instances ready to print before the stage machine advances.
    QVector<Instance> queue;
};

// A band laid out: its items relative to its top.
struct LaidBand {
    QVector<PreparedItem> items;
    double height = 0;
    bool keepTogether = false;
    // Kept so a split band's remainder still knows its band and rows for repeated headers.
    Instance instance;
};

// Everything needed to resume at a page start: the stream position, a whole instance that did not
// fit, the unplaced part of a split band, and the page number.
struct PageState {
    StreamState stream;
    std::optional<Instance> carried;
    std::optional<LaidBand> remainder;
    int pageNo = 1;
};

} // namespace

struct PreparedReport::Impl {
    Layout layout;
    // A reference member: the data sources must outlive this report.
    const DataSources& sources;
    QDateTime now;
    QVector<CompiledBand> compiled;
    QVector<Section> sections;
    // Band indices of the single bands, -1 when absent.
    int title = -1, pageHeader = -1, pageFooter = -1, summary = -1;
    // Aggregates per lower-case source name.
    QHash<QString, QVector<Term>> aggregates;
    // The state at the start of each page, indexed by page.
    QVector<PageState> starts;
    int totalPages = 0;
    // Mutable so that the const layout methods can record problems.
    mutable QStringList problems;
    QImage reference; // the default measuring device
    QPaintDevice* metrics = nullptr;
    double pxPerMmX = 1, pxPerMmY = 1;

    Impl(const Layout& l, const DataSources& s, const QDateTime& n) : layout(l), sources(s), now(n) {}

    void compile();
    void findSections();
    bool next(StreamState& s) const;
    bool nextInstance(StreamState& s, Instance* out) const;
    void openRow(StreamState& s) const;
    void accumulate(StreamState& s, const QString& source, int row) const;
    LaidBand lay(const Instance& inst, const StreamState& s, int pageNo) const;
    QStringList wrap(const QString& text, const QFont& font, double widthMm) const;
    QImage picture(const Item& it, const CompiledItem& ci, const EvalContext& ctx) const;
    bool fillPage(PageState& st, PreparedPage* out) const;
    QVector<Instance> repeatedHeaders(const PageState& st, const Instance* before) const;
};

PreparedReport::PreparedReport(const Layout& layout, const DataSources& sources, const QDateTime& now)
    : d(std::make_unique<Impl>(layout, sources, now))
{
    // Both run once here; pageCount and page give nothing until prepare has run.
    d->compile();
    d->findSections();
}

PreparedReport::~PreparedReport() = default;

void PreparedReport::Impl::compile()
{
    compiled.resize(layout.bands.size());
    for (int b = 0; b < layout.bands.size(); ++b) {
        const Band& band = layout.bands[b];
        CompiledBand& cb = compiled[b];
        // An empty groupBy gives "[]", which parseExpression keeps as literal text, so every row
        // then has the same key.
        cb.groupKey = parseExpression(QLatin1Char('[') + band.groupBy + QLatin1Char(']'));
        const bool data = band.kind == BandKind::MasterData || band.kind == BandKind::DetailData;
        // A data band naming an unknown source is reported once, here.
        if (data && !sources.find(band.source)) {
            const QString msg = QStringLiteral("Raporda bilinmeyen veri kaynağı: %1").arg(band.source);
            if (!problems.contains(msg))
                problems.append(msg);
        }
        for (int i = 0; i < band.items.size(); ++i) {
            const Item& it = band.items[i];
            CompiledItem ci;
            ci.expr = parseExpression(it.text);
            ci.font = QFont(it.fontFamily);
            // The font is capped at kMaxFontPoints.
            ci.font.setPointSizeF(std::min(it.fontSize, kMaxFontPoints));
            ci.font.setBold(it.bold);
            ci.font.setItalic(it.italic);
            // Duplicates are removed by aggregateKey, so a total shown by several items is
            // accumulated only once per row.
            for (const Term* t : ci.expr.aggregates()) {
                QVector<Term>& list = aggregates[t->source];
                const bool known = std::any_of(list.begin(), list.end(),
                                               [&](const Term& x) { return x.aggregateKey() == t->aggregateKey(); });
                if (!known)
                    list.append(*t);
            }
            cb.items.append(ci);
            cb.order.append(i);
        }
        // Sorted by the items' own y, before any stretch.
        std::stable_sort(cb.order.begin(), cb.order.end(),
                         [&](int a, int c) { return band.items[a].y < band.items[c].y; });
    }
}

// Walks the bands in template order. The single bands keep the first of their kind, and column and
// group headers collect in pending until a master band closes a section.
void PreparedReport::Impl::findSections()
{
    Section pending;
    auto single = [](int& slot, int b) {
        if (slot < 0)
            slot = b;
    };
    for (int b = 0; b < layout.bands.size(); ++b) {
        switch (layout.bands[b].kind) {
        case BandKind::ReportTitle: single(title, b); break;
        case BandKind::PageHeader: single(pageHeader, b); break;
        case BandKind::PageFooter: single(pageFooter, b); break;
        case BandKind::Summary: single(summary, b); break;
        case BandKind::ColumnHeader: pending.columnHeader = b; break;
        case BandKind::GroupHeader: pending.groupHeaders.append(b); break;
        case BandKind::MasterData:
            pending.master = b;
            sections.append(pending);
            pending = Section();
            break;
        case BandKind::DetailData:
            // A detail band starts its own section when there is no section yet or when headers
            // are pending; otherwise it joins the last section's master.
            if (sections.isEmpty() || pending.columnHeader >= 0 || !pending.groupHeaders.isEmpty()) {
                pending.master = b; // a detail band without a master lists its rows on their own
                sections.append(pending);
                pending = Section();
            } else {
                sections.last().details.append(b);
            }
            break;
        case BandKind::GroupFooter:
            // Footers join the last section, at most as many as it has group headers; further
            // footers are not used.
            if (!sections.isEmpty() && sections.last().groupFooters.size() < sections.last().groupHeaders.size())
                sections.last().groupFooters.append(b);
            break;
        }
    }
}

// Adds one row of a source to the report totals and to every open group level.
void PreparedReport::Impl::accumulate(StreamState& s, const QString& source, int row) const
{
    // Aggregates are keyed by the lower-case source name.
    auto it = aggregates.constFind(source.toLower());
    if (it == aggregates.constEnd())
        return;
    const DataSource* src = sources.find(source);
    if (!src)
        return;
    for (const Term& t : it.value()) {
        const QString key = t.aggregateKey();
        if (t.kind == Term::Count) {
            // COUNT counts rows of the source whatever field is named.
            ++s.reportTotals.counts[key];
            for (Totals& g : s.groupTotals)
                ++g.counts[key];
        } else {
            const db::Decimal v = ui::toDecimal(src->value(row, src->column(t.field)));
            s.reportTotals.sums[key] += v;
            for (Totals& g : s.groupTotals)
                g.sums[key] += v;
        }
    }
}

// Queues what comes before and with the next master row: footers of the groups
// that end, headers of those that begin, the row itself.
void PreparedReport::Impl::openRow(StreamState& s) const
{
    const Section& sec = sections[s.section];
    const Band& master = layout.bands[sec.master];
    const QString source = master.source.toLower();
    const DataSource* src = sources.find(source);
    const int rows = src ? src->rowCount() : 0;
    const int levels = int(sec.groupHeaders.size());
    // Queues footers innermost level first, so level levels-1 takes footer 0. With two group
    // headers and one footer, only the inner level has a footer. The totals are copied, so later
    // resets leave queued footers unchanged.
    auto closeGroups = [&](int from) {
        for (int level = levels - 1; level >= from; --level) {
            const int footerIndex = levels - 1 - level;
            if (footerIndex < sec.groupFooters.size()) {
                // s.rows still holds the previous row here, so fields in a footer show the last
                // row of the group.
                Instance f{sec.groupFooters[footerIndex], s.rows, s.line, level,
                           std::make_shared<Totals>(s.groupTotals[level])};
                s.queue.append(f);
            }
        }
    };
    ++s.row;
    // Past the last row: all groups are closed if any row was printed, and the stream returns to
    // SectionStart for the next section.
    if (s.row >= rows) {
        if (s.row > 0)
            closeGroups(0);
        s.stage = StreamState::SectionStart;
        return;
    }
    // Keys are evaluated on a copy that holds the new row, because footers queued below must still
    // see the previous row.
    QHash<QString, int> rowsNow = s.rows;
    rowsNow.insert(source, s.row);
    // Which group level changes first with this row.
    QVector<QString> keys;
    for (int level = 0; level < levels; ++level) {
        // No totals and page 0: group keys depend on fields only.
        EvalContext ctx{&sources, &rowsNow, nullptr, 0, 0, 0, now};
        keys.append(evaluate(compiled[sec.groupHeaders[level]].groupKey, ctx, {}, &problems));
    }
    int changed = levels;
    for (int level = 0; level < levels; ++level) {
        // The first row counts as a change at level 0 and opens every header. For keys (A,1)
        // followed by (A,2), changed is 1: only the inner group closes and reopens.
        if (s.row == 0 || keys[level] != s.groupKeys.value(level)) {
            changed = level;
            break;
        }
    }
    if (s.row > 0)
        closeGroups(changed);
    s.groupKeys = keys;
    s.groupTotals.resize(levels);
    for (int level = changed; level < levels; ++level)
        s.groupTotals[level] = Totals();
    s.rows = rowsNow;
    for (int level = changed; level < levels; ++level)
        s.queue.append(Instance{sec.groupHeaders[level], s.rows, s.line, level, nullptr});
    accumulate(s, source, s.row);
    // Incremented before queuing, so the first master row prints Line# 1.
    ++s.line;
    s.queue.append(Instance{sec.master, s.rows, s.line, -1, nullptr});
    // The details of this master row come before the next master row.
    s.detail = sec.details.isEmpty() ? -1 : 0;
    s.detailRow = -1;
}

// Drains the queue first, otherwise advances the stage machine; it loops until an instance is
// found or the stream reaches End.
bool PreparedReport::Impl::nextInstance(StreamState& s, Instance* out) const
{
    for (;;) {
        if (!s.queue.isEmpty()) {
            *out = s.queue.takeFirst();
            return true;
        }
        switch (s.stage) {
        case StreamState::Title:
            s.stage = StreamState::SectionStart;
            if (title >= 0) {
                *out = Instance{title, s.rows, 0, -1, nullptr};
                return true;
            }
            break;
        case StreamState::SectionStart:
            if (++s.section >= sections.size()) {
                s.stage = StreamState::Summary;
                break;
            }
            // Line numbers, group keys and totals restart with each section.
            s.row = -1;
            s.detail = -1;
            s.line = 0;
            s.groupKeys.clear();
            s.groupTotals.clear();
            s.stage = StreamState::Rows;
            if (sections[s.section].columnHeader >= 0)
                s.queue.append(Instance{sections[s.section].columnHeader, s.rows, 0, -1, nullptr});
            break;
        case StreamState::Rows: {
            const Section& sec = sections[s.section];
            if (s.detail >= 0 && s.detail < sec.details.size()) {
                const Band& band = layout.bands[sec.details[s.detail]];
                const Band& master = layout.bands[sec.master];
                const QString source = band.source.toLower();
                const DataSource* src = sources.find(source);
                const DataSource* msrc = sources.find(master.source);
                const int n = src ? src->rowCount() : 0;
                const int link = src && !band.linkField.isEmpty() ? src->column(band.linkField) : -1;
                const int mlink = msrc && !band.masterField.isEmpty() ? msrc->column(band.masterField) : -1;
                // When either link column is missing, want stays empty and the scan below takes
                // every detail row.
                const QString want = link >= 0 && mlink >= 0 ? msrc->value(s.row, mlink).toString() : QString();
                int r = s.detailRow + 1;
                // A linear scan from the row after the last one emitted, comparing values as
                // strings.
                while (r < n && link >= 0 && mlink >= 0 && src->value(r, link).toString() != want)
                    ++r;
                if (r < n) {
                    s.detailRow = r;
                    s.rows.insert(source, r);
                    accumulate(s, source, r);
                    *out = Instance{sec.details[s.detail], s.rows, r + 1, -1, nullptr};
                    return true;
                }
                ++s.detail;
                s.detailRow = -1;
                break;
            }
            // Reached when the details are exhausted or absent: the next master row is opened.
            openRow(s);
            break;
        }
        case StreamState::Summary:
            s.stage = StreamState::End;
            if (summary >= 0) {
                *out = Instance{summary, s.rows, s.line, -1, nullptr};
                return true;
            }
            break;
        case StreamState::End: return false;
        }
    }
}

QStringList PreparedReport::Impl::wrap(const QString& text, const QFont& font, double widthMm) const
{
    QStringList lines;
    const double widthPx = widthMm * pxPerMmX;
    // Newlines split paragraphs and a trailing CR is dropped, so CRLF text wraps cleanly. Empty
    // paragraphs stay as empty lines to keep their spacing.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString par : paragraphs) {
        if (par.endsWith(QLatin1Char('\r')))
            par.chop(1);
        if (par.isEmpty()) {
            lines.append(QString());
            continue;
        }
        // Laid out on the measuring device at the width in its pixels; trailing spaces are trimmed
        // from each line.
        QTextLayout tl(par, font, metrics);
        tl.beginLayout();
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            line.setLineWidth(widthPx);
            QString part = par.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines.append(part);
        }
        tl.endLayout();
    }
    return lines;
}

QImage PreparedReport::Impl::picture(const Item& it, const CompiledItem& ci, const EvalContext& ctx) const
{
    QByteArray bytes;
    if (!it.data.isEmpty()) {
        bytes = it.data;
    } else if (!it.text.trimmed().isEmpty()) {
        // Only a single Field term is used; any other text yields no bytes.
        const Expression e = parseExpression(QLatin1Char('[') + it.text + QLatin1Char(']'));
        if (!e.terms.isEmpty() && e.terms.first().kind == Term::Field) {
            const QVariant v = fieldValue(e.terms.first(), ctx);
            // Called only to record the unknown name as a problem; its text is discarded.
            if (!v.isValid())
                evaluate(e, ctx, {}, &problems);
            bytes = v.toByteArray();
        }
    } else if (!it.file.isEmpty()) {
        QFile f(it.file);
        // The file size is checked before reading.
        if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxPictureBytes)
            bytes = f.readAll();
    }
    Q_UNUSED(ci);
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes)
        return {};
    QBuffer buf(&bytes);
    QImageReader reader(&buf);
    reader.setAllocationLimit(64); // megabytes; a hostile header cannot ask for more
    return reader.read();
}

LaidBand PreparedReport::Impl::lay(const Instance& inst, const StreamState& s, int pageNo) const
{
    const Band& band = layout.bands[inst.band];
    const CompiledBand& cb = compiled[inst.band];
    // A group footer reads its own copied totals; every other band reads the report totals
    // accumulated so far.
    EvalContext ctx{&sources,  &inst.rows, inst.totals ? inst.totals.get() : &s.reportTotals, pageNo, totalPages,
                    inst.line, now};
    LaidBand lb;
    lb.keepTogether = band.keepTogether;
    lb.instance = inst;
    // Where a stretched item originally ended, and by how much it grew.
    struct Grown {
        double bottom, grow;
    };
    QVector<Grown> grown;
    double bottom = band.height;
    for (int idx : cb.order) {
        const Item& it = band.items[idx];
        const CompiledItem& ci = cb.items[idx];
        double shift = 0;
        // Items whose top is at or below a grown item's original bottom move down by its growth.
        // An item at y=5, h=5 growing by 8 shifts every item with y of at least 10 by 8; items
        // beside it stay.
        for (const Grown& g : grown)
            if (g.bottom <= it.y + kEps)
                shift += g.grow;
        const double y = it.y + shift;
        double h = it.h;
        switch (it.kind) {
        case ItemKind::Text: {
            QStringList unknown;
            // Constant text skips evaluation; an empty term list prints nothing.
            const QString text = ci.expr.isConstant()
                                     ? (ci.expr.terms.isEmpty() ? QString() : ci.expr.terms.first().text)
                                     : evaluate(ci.expr, ctx, it.format, &unknown);
            // Unknown names are gathered per item so the item can be marked, then merged into the
            // report's list.
            for (const QString& u : unknown)
                if (!problems.contains(u))
                    problems.append(u);
            const double lineH = ci.lineHeight;
            // Not even one line fits its box, or the font is larger than can be printed.
            bool cut = (!it.stretch && lineH > h + kEps && !text.isEmpty()) || it.fontSize > kMaxFontPoints;
            // At least 1 mm, so a very narrow box (w=1 gives -0.6) still has a width.
            const double textWidth = std::max(1.0, it.w - 2 * kTextPadding);
            // Text without wrapping or stretch splits only at newlines.
            const QStringList lines =
                it.wordWrap || it.stretch ? wrap(text, ci.font, textWidth) : text.split(QLatin1Char('\n'));
            const double needed = lines.size() * lineH;
            if (it.stretch && needed > h) {
                grown.append({it.y + it.h, needed - h});
                h = needed;
            }
            double offset = 0;
            // Vertical alignment applies only to fixed boxes with room to spare.
            if (!it.stretch && needed < h) {
                if (it.align & Qt::AlignVCenter)
                    offset = (h - needed) / 2;
                else if (it.align & Qt::AlignBottom)
                    offset = h - needed;
            }
            const qsizetype firstItem = lb.items.size();
            for (int k = 0; k < lines.size(); ++k) {
                // The first line is always placed; later lines stop once their bottom passes the
                // box, and the item counts as cut if any non-empty line is left.
                if (k > 0 && offset + (k + 1) * lineH > h + kEps) {
                    cut = cut
                          || std::any_of(lines.begin() + k, lines.end(), [](const QString& l) { return !l.isEmpty(); });
                    break; // a fixed-size item shows what fits
                }
                // Empty lines place nothing but still take their height, since positions use k.
                if (lines[k].isEmpty())
                    continue;
                // A line that is not wrapped is cut at the side of its box.
                // Only lines long enough to be cut are measured: measuring every cell of a long list costs.
                const double widthPx = textWidth * pxPerMmX;
                // The cheap character-count check comes first; only lines that might overflow are
                // measured.
                if (!it.wordWrap && !it.stretch && ci.metrics && lines[k].size() * ci.wideChar > widthPx
                    && ci.metrics->horizontalAdvance(lines[k]) > widthPx + 1)
                    cut = true;
                PreparedItem p;
                p.rect = QRectF(it.x + kTextPadding, y + offset + k * lineH, textWidth, lineH);
                p.text = lines[k];
                p.fontFamily = it.fontFamily;
                p.fontSize = std::min(it.fontSize, kMaxFontPoints);
                p.bold = it.bold;
                p.italic = it.italic;
                p.align = it.align & Qt::AlignHorizontal_Mask;
                lb.items.append(p);
            }
            if (cut || !unknown.isEmpty()) {
                for (qsizetype k = firstItem; k < lb.items.size(); ++k)
                    lb.items[k].marked = true;
                if (firstItem == lb.items.size()) {
                    PreparedItem p; // nothing of it shows: the mark stands for the whole box
                    p.kind = ItemKind::Picture;
                    p.rect = QRectF(it.x, y, it.w, h);
                    p.marked = true;
                    lb.items.append(p);
                }
            }
            // Borders are drawn around the height after any growth.
            auto edge = [&](double x1, double y1, double x2, double y2) {
                PreparedItem p;
                p.kind = ItemKind::Line;
                p.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
                p.lineWidth = it.lineWidth;
                lb.items.append(p);
            };
            if (it.borders & TopBorder)
                edge(it.x, y, it.x + it.w, y);
            if (it.borders & BottomBorder)
                edge(it.x, y + h, it.x + it.w, y + h);
            if (it.borders & LeftBorder)
                edge(it.x, y, it.x, y + h);
            if (it.borders & RightBorder)
                edge(it.x + it.w, y, it.x + it.w, y + h);
            break;
        }
        case ItemKind::Line:
        case ItemKind::Rect: {
            PreparedItem p;
            p.kind = it.kind;
            // Lines and rectangles keep their template height; a line's rect runs diagonally from
            // (x,y) to (x+w,y+h).
            p.rect = QRectF(it.x, y, it.w, it.h);
            p.lineWidth = it.lineWidth;
            lb.items.append(p);
            break;
        }
        case ItemKind::Picture: {
            PreparedItem p;
            p.kind = ItemKind::Picture;
            p.rect = QRectF(it.x, y, it.w, it.h);
            p.image = picture(it, ci, ctx);
            // A picture that was asked for and cannot be read is kept as a mark only.
            p.marked = p.image.isNull() && (!it.data.isEmpty() || !it.file.isEmpty());
            if (!p.image.isNull() || p.marked)
                lb.items.append(p);
            break;
        }
        }
        // Tracks the lowest item bottom; only a stretching band takes it as its height.
        bottom = std::max(bottom, y + h);
    }
    lb.height = band.stretch ? bottom : band.height;
    return lb;
}

namespace {

// Placed: the whole band; Split: part placed and the rest returned; Carry: nothing placed.
enum class Fit { Placed, Split, Carry };

// Copies each item shifted to page coordinates.
void putItems(const LaidBand& lb, double x0, double y, PreparedPage* out)
{
    for (PreparedItem it : lb.items) {
        it.rect.translate(x0, y);
        out->items.append(it);
    }
}

// Places a band at y, or the part of it that fits (lines of text are never cut).
Fit place(const LaidBand& lb, double x0, double& y, double limit, bool pageEmpty, PreparedPage* out,
          std::optional<LaidBand>* rest)
{
    // The band fits whole.
    if (y + lb.height <= limit + kEps) {
        putItems(lb, x0, y, out);
        y += lb.height;
        return Fit::Placed;
    }
    // keepTogether moves the band to the next page unless this page is still empty, which would
    // only repeat the same attempt.
    if (lb.keepTogether && !pageEmpty)
        return Fit::Carry;
    // The cut rises to the top of any text line that crosses it. With 20 mm left and a line from
    // 18 to 22, the cut becomes 18.
    double cut = std::max(0.0, limit - y);
    for (const PreparedItem& it : lb.items)
        if (it.kind == ItemKind::Text && it.rect.top() < cut - kEps && it.rect.bottom() > cut + kEps)
            cut = std::min(cut, it.rect.top());
    LaidBand here, after;
    after.keepTogether = lb.keepTogether;
    after.instance = lb.instance;
    bool textHere = false;
    for (const PreparedItem& it : lb.items) {
        const double top = std::min(it.rect.top(), it.rect.bottom());
        const double bottom = std::max(it.rect.top(), it.rect.bottom());
        if (bottom <= cut + kEps) {
            here.items.append(it);
            textHere = textHere || it.kind == ItemKind::Text;
        } else if (top >= cut - kEps || it.kind == ItemKind::Text || it.kind == ItemKind::Picture) {
            PreparedItem moved = it;
            moved.rect.translate(0, -cut);
            after.items.append(moved);
        } else {
            // A rule or box across the cut continues on the next page.
            PreparedItem upper = it, lower = it;
            upper.rect = it.kind == ItemKind::Line ? QRectF(QPointF(it.rect.left(), top), QPointF(it.rect.right(), cut))
                                                   : QRectF(it.rect.left(), top, it.rect.width(), cut - top);
            lower.rect = it.kind == ItemKind::Line
                             ? QRectF(QPointF(it.rect.left(), 0), QPointF(it.rect.right(), bottom - cut))
                             : QRectF(it.rect.left(), 0, it.rect.width(), bottom - cut);
            here.items.append(upper);
            after.items.append(lower);
        }
    }
    // A part without text is not worth placing: the band is carried unless the page is empty.
    if (!textHere) {
        if (!pageEmpty)
            return Fit::Carry;
        // Not even one line fits on an empty page: print it cut rather than loop.
        putItems(lb, x0, y, out);
        y = limit;
        return Fit::Placed;
    }
    putItems(here, x0, y, out);
    y += cut;
    // The rest keeps the band's remaining height and is placed from its top on the next page.
    after.height = lb.height - cut;
    *rest = after;
    return Fit::Split;
}

} // namespace

QVector<Instance> PreparedReport::Impl::repeatedHeaders(const PageState& st, const Instance* before) const
{
    QVector<Instance> out;
    const StreamState& s = st.stream;
    // Headers repeat only inside a section's rows, and only before an instance that continues on
    // the new page.
    if (s.stage != StreamState::Rows || s.row < 0 || !before)
        return out;
    const Section& sec = sections[s.section];
    const BandKind kind = layout.bands[before->band].kind;
    if (kind == BandKind::ColumnHeader || kind == BandKind::Summary)
        return out;
    // The copied rows belong to the continuing instance, so repeated headers show its values.
    if (sec.columnHeader >= 0 && layout.bands[sec.columnHeader].repeatOnEveryPage)
        out.append(Instance{sec.columnHeader, before->rows, before->line, -1, nullptr});
    // Before a group header of level L, only levels 0 to L-1 repeat, since that header prints next
    // anyway.
    const int upTo = kind == BandKind::GroupHeader ? before->groupLevel : int(sec.groupHeaders.size());
    for (int level = 0; level < upTo && level < sec.groupHeaders.size(); ++level) {
        if (layout.bands[sec.groupHeaders[level]].repeatOnEveryPage)
            out.append(Instance{sec.groupHeaders[level], before->rows, before->line, level, nullptr});
    }
    return out;
}

// Lays out one page from st and leaves st where the next page starts; false when
// the report has ended on this page.
bool PreparedReport::Impl::fillPage(PageState& st, PreparedPage* out) const
{
    const PageSetup& pg = layout.page;
    out->widthMm = pg.widthMm;
    out->heightMm = pg.heightMm;
    const double x0 = pg.leftMm;
    double y = pg.topMm;
    double limit = pg.heightMm - pg.bottomMm;
    const bool first = st.pageNo == 1;
    // The page footer's height is reserved by lowering the limit for the bands.
    const bool footer = pageFooter >= 0 && (!first || layout.bands[pageFooter].printOnFirstPage);
    if (footer)
        limit -= layout.bands[pageFooter].height;
    auto placeFixed = [&](const Instance& inst) {
        const LaidBand lb = lay(inst, st.stream, st.pageNo);
        putItems(lb, x0, y, out);
        y += lb.height;
    };
    Instance inst;
    bool have = false;
    bool pageFull = false;
    if (st.carried) {
        inst = *st.carried;
        have = true;
        st.carried.reset();
    }
    // The title goes first on the first page. If it splits, the rest of that page is left for it.
    if (first && !st.remainder && !have && st.stream.stage == StreamState::Title && title >= 0) {
        have = nextInstance(st.stream, &inst);
        if (have) {
            LaidBand lb = lay(inst, st.stream, st.pageNo);
            std::optional<LaidBand> rest;
            place(lb, x0, y, limit, true, out, &rest);
            have = false;
            if (rest) {
                st.remainder = rest;
                pageFull = true;
            }
        }
    }
    if (pageHeader >= 0 && (!first || layout.bands[pageHeader].printOnFirstPage))
        placeFixed(Instance{pageHeader, st.stream.rows, st.stream.line, -1, nullptr});
    bool pageEmpty = true;
    if (!first) {
        // Repeated headers depend on what continues here: the split remainder, else the carried
        // instance.
        const Instance* before = st.remainder ? &st.remainder->instance : (have ? &inst : nullptr);
        for (const Instance& h : repeatedHeaders(st, before))
            placeFixed(h);
    }
    bool more = true;
    // The remainder is placed as if on an empty page, so it always makes progress.
    if (st.remainder && !pageFull) {
        LaidBand lb = *st.remainder;
        st.remainder.reset();
        std::optional<LaidBand> rest;
        const Fit f = place(lb, x0, y, limit, true, out, &rest);
        pageEmpty = false;
        if (f == Fit::Split) {
            st.remainder = rest;
            pageFull = true;
        }
    }
    while (!pageFull) {
        if (!have)
            have = nextInstance(st.stream, &inst);
        if (!have) {
            more = false;
            break;
        }
        const LaidBand lb = lay(inst, st.stream, st.pageNo);
        std::optional<LaidBand> rest;
        const Fit f = place(lb, x0, y, limit, pageEmpty, out, &rest);
        if (f == Fit::Carry) {
            // The carried instance is laid again on the next page, with that page's number.
            st.carried = inst;
            break;
        }
        have = false;
        pageEmpty = false;
        if (f == Fit::Split) {
            st.remainder = rest;
            break;
        }
    }
    if (footer) {
        // The footer sits directly above the bottom margin, whatever space the bands left.
        y = limit;
        placeFixed(Instance{pageFooter, st.stream.rows, st.stream.line, -1, nullptr});
    }
    // Whatever lies outside the sheet cannot be printed.
    const QRectF sheet(0, 0, pg.widthMm, pg.heightMm);
    for (PreparedItem& it : out->items) {
        const QRectF r = it.rect.normalized();
        if (r.left() < -kEps || r.top() < -kEps || r.right() > sheet.right() + kEps
            || r.bottom() > sheet.bottom() + kEps)
            it.marked = true;
    }
    ++st.pageNo;
    // More pages follow while the stream has not ended or something is carried or left over.
    return more || st.carried || st.remainder;
}

bool PreparedReport::prepare(QPaintDevice* metrics, const Proceed& proceed)
{
    // Without a device, a 1×1 image at a fixed resolution measures the text.
    if (!metrics) {
        d->reference = QImage(1, 1, QImage::Format_RGB32);
        d->reference.setDotsPerMeterX(47244); // 1200 dpi
        d->reference.setDotsPerMeterY(47244);
        metrics = &d->reference;
    }
    d->metrics = metrics;
    d->pxPerMmX = metrics->logicalDpiX() / 25.4;
    d->pxPerMmY = metrics->logicalDpiY() / 25.4;
    for (int b = 0; b < d->compiled.size(); ++b) {
        for (CompiledItem& ci : d->compiled[b].items) {
            // The font is bound to the device so that the metrics and wrap widths match it.
            ci.font = QFont(ci.font, metrics);
            ci.metrics.emplace(ci.font, metrics);
            ci.wideChar = 1.2 * ci.metrics->horizontalAdvance(QLatin1Char('W'));
            ci.lineHeight = ci.metrics->lineSpacing() / d->pxPerMmY;
            // A font engine that cannot measure the font still gives every line a height.
            const double nominal = ci.font.pointSizeF() * 25.4 / 72 * 1.15;
            if (!(ci.lineHeight > nominal / 2))
                ci.lineHeight = nominal;
        }
    }
    d->starts.clear();
    d->totalPages = 0;
    PageState st;
    for (;;) {
        // The state is stored before filling, so this page can be replayed from it.
        d->starts.append(st);
        PreparedPage scratch;
        // The page itself is discarded; [TotalPages#] reads 0 in this pass, and page() rebuilds
        // the page with the final count.
        const bool more = d->fillPage(st, &scratch);
        if (!more)
            break;
        if (d->starts.size() > 100000)
            break; // a layout that cannot make progress ends here rather than filling memory
        if (proceed && !proceed(int(d->starts.size()))) {
            // Cancelling leaves no stored pages, and pageCount stays 0.
            d->starts.clear();
            return false;
        }
    }
    d->totalPages = int(d->starts.size());
    return true;
}

int PreparedReport::pageCount() const { return d->totalPages; }

PreparedPage PreparedReport::page(int index) const
{
    PreparedPage out;
    // An out-of-range index gives an empty PreparedPage.
    if (index < 0 || index >= d->starts.size())
        return out;
    PageState st = d->starts[index];
    // Works on a copy, so the stored start stays reusable; problems found again are not listed
    // twice.
    d->fillPage(st, &out);
    return out;
}

QStringList PreparedReport::problems() const { return d->problems; }

const Layout& PreparedReport::layout() const { return d->layout; }

} // namespace report
