#pragma once
// Draws prepared pages with QPainter: on a preview image, a printer or a PDF.
#include "src/platform/report/prepared.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace report {

class PreparedReport;

// Draws a page; pxPerMm converts the page's millimetres to the painter's device.
// With `marks` the items that cannot be shown as asked are framed in red (preview only).
void renderPage(QPainter& painter, const PreparedPage& page, double pxPerMm, bool marks = false);
// A page as an image at the given resolution, white background.
QImage pageImage(const PreparedPage& page, double dpi, bool marks = false);
// Every page (or first..last, 0-based) on a printer or PDF writer, one sheet each;
// false with a reason when the device refuses.
bool renderPages(QPagedPaintDevice& device, const PreparedReport& report, QString* error, int first = 0, int last = -1);
// The whole report as a PDF file with its fonts embedded.
bool writePdf(const PreparedReport& report, const QString& path, QString* error);

} // namespace report
