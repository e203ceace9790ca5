#pragma once
// Prepared pages: what the paginator placed, in millimetres on the page, ready
// for any output. Text items are single lines, already broken where the
// measuring device broke them, so every output shows the same lines.
#include "src/platform/report/layout.h"

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QVector>

namespace report {

struct PreparedItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect; // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false, italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    double lineWidth = 0.2;
    QImage image;
    // What the template asked for cannot be shown as it is (outside the page, cut,
    // an unknown name, an unreadable picture): the preview frames it, print does not.
    bool marked = false;
};

struct PreparedPage {
    double widthMm = 210, heightMm = 297;
    QVector<PreparedItem> items;

    // The text lines of the page, top to bottom and left to right, each row joined by blanks.
    QStringList textRows() const;
};

} // namespace report
