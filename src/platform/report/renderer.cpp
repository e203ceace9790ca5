/*
 * Draws prepared pages with a QPainter, converting the millimetre rectangles of the items to
 * device units with one pixels-per-millimetre factor. pageImage renders a single page into an
 * image for the screen. renderPages lays out each page in the chosen range again through
 * report.page and sets that page's own size on the paged device before painting it. writePdf wraps
 * renderPages around a PDF writer at 1200 dpi. Red frames for marked items are drawn only when
 * marks are requested.
 */
#include "src/platform/report/renderer.h"

#include "src/platform/report/paginator.h"

#include <QFileInfo>
#include <algorithm>
#include <QPainter>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace report {

namespace {

QPageLayout pageLayoutFor(const PreparedPage& page)
{
    // ExactMatch keeps the page's own size instead of moving to the nearest standard size; zero
    // margins let millimetre coordinates start at the paper corner.
    const QPageSize size(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.widthMm > page.heightMm ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

namespace {

// A red frame round what cannot be shown; what lies off the sheet is framed at the sheet's edge.
void drawMark(QPainter& painter, const PreparedItem& it, const PreparedPage& page, double pxPerMm)
{
    constexpr double kMarkMm = 4;
    const QRectF sheet(0, 0, page.widthMm, page.heightMm);
    const QRectF n = it.rect.normalized();
    QRectF r = n.intersected(sheet);
    // When less than a millimetre of the item overlaps the sheet, a 4 mm square at its clamped
    // position is framed instead; an item at left 250 on a 210 mm sheet is framed at x 206.
    if (r.width() < 1 || r.height() < 1) {
        // Using max with 0 keeps the clamp bounds in order on sheets narrower than the mark.
        const double x = std::clamp(n.left(), 0.0, std::max(0.0, page.widthMm - kMarkMm));
        const double y = std::clamp(n.top(), 0.0, std::max(0.0, page.heightMm - kMarkMm));
        r = QRectF(x, y, kMarkMm, kMarkMm);
    }
    // The pen is at least 1.5 px wide; at 96 dpi (3.78 px/mm) it is 1.89 px.
    QPen pen(QColor(220, 0, 0), std::max(1.5, 0.5 * pxPerMm), Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 0, 0, 40));
    painter.drawRect(QRectF(r.left() * pxPerMm, r.top() * pxPerMm, r.width() * pxPerMm, r.height() * pxPerMm));
}

} // namespace

void renderPage(QPainter& painter, const PreparedPage& page, double pxPerMm, bool marks)
{
    // Saving and restoring keeps the pen, brush, font and hints set here from reaching the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto px = [pxPerMm](const QRectF& r) {
        return QRectF(r.left() * pxPerMm, r.top() * pxPerMm, r.width() * pxPerMm, r.height() * pxPerMm);
    };
    for (const PreparedItem& it : page.items) {
        const QRectF r = px(it.rect);
        switch (it.kind) {
        case ItemKind::Text: {
            QFont f(it.fontFamily);
            f.setPointSizeF(it.fontSize);
            f.setBold(it.bold);
            f.setItalic(it.italic);
            // Binding the font to the device resolves the point size at that device's resolution,
            // so 9 pt has the same physical size on screen and in a 1200 dpi PDF.
            painter.setFont(QFont(f, painter.device()));
            painter.setPen(Qt::black);
            // Lines are already broken, so each one is drawn as a single line centred vertically
            // in its rectangle.
            painter.drawText(r, int(it.align | Qt::AlignVCenter | Qt::TextSingleLine), it.text);
            break;
        }
        case ItemKind::Line:
            // Widths have a floor of one pixel: a 0.2 mm line at 3.78 px/mm would be 0.76 px.
            painter.setPen(QPen(Qt::black, std::max(1.0, it.lineWidth * pxPerMm)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Rect:
            painter.setPen(QPen(Qt::black, std::max(1.0, it.lineWidth * pxPerMm)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case ItemKind::Picture: {
            if (it.image.isNull())
                break;
            // The picture keeps its proportions and sits at the top-left of the rectangle; a 200
            // by 100 image in a 50 by 50 box is drawn at 50 by 25.
            const QSizeF fitted = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), fitted), it.image);
            break;
        }
        }
    }
    // Marks are drawn after all items, so the frames lie on top of them.
    if (marks) {
        for (const PreparedItem& it : page.items)
            if (it.marked)
                drawMark(painter, it, page, pxPerMm);
    }
    painter.restore();
}

QImage pageImage(const PreparedPage& page, double dpi, bool marks)
{
    // At 96 dpi this gives 3.78 px/mm, so A4 becomes 794 by 1123 pixels; the dots-per-metre values
    // (96 / 0.0254 rounds to 3780) store that resolution in the image.
    const double pxPerMm = dpi / 25.4;
    QImage img(QSize(qRound(page.widthMm * pxPerMm), qRound(page.heightMm * pxPerMm)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    renderPage(p, page, pxPerMm, marks);
    return img;
}

bool renderPages(QPagedPaintDevice& device, const PreparedReport& report, QString* error, int first, int last)
{
    // Out-of-range ends are clamped: with 5 pages and last -1, last becomes 4.
    if (last < 0 || last >= report.pageCount())
        last = report.pageCount() - 1;
    if (first < 0)
        first = 0;
    if (report.pageCount() == 0 || first > last) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok.");
        return false;
    }
    PreparedPage page = report.page(first);
    // The first page's layout is set before the painter begins, so the first sheet has the right
    // size; later layouts are set before newPage for the same reason.
    device.setPageLayout(pageLayoutFor(page));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Çıktı açılamadı.");
        return false;
    }
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            page = report.page(i);
            device.setPageLayout(pageLayoutFor(page));
            device.newPage();
        }
        // The scale follows the device; at 1200 dpi it is about 47.24 px/mm.
        renderPage(painter, page, device.logicalDpiX() / 25.4);
    }
    return painter.end();
}

bool writePdf(const PreparedReport& report, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    // This resolution matches the reference that prepare measures text with when no device is
    // given.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Orvelta"));
    writer.setTitle(report.layout().name);
    if (!renderPages(writer, report, error))
        return false;
    // Success also needs a non-empty file at the path; otherwise the path is reported in the
    // error.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    return true;
}

} // namespace report
