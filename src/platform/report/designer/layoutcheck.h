#pragma once
// What in a layout cannot be printed as it was built: items outside the page or
// their band, boxes of no size, a font taller than its box, names that no data
// source has, data bands without a source, pictures that cannot be read. The
// report still prints; the preview frames these places and this list names them.
#include "src/platform/report/designer/designdocument.h"

#include <QString>
#include <QVector>

namespace report {

class DataSources;

struct LayoutIssue {
    ItemRef ref;  // the band, and the item when it is about one
    QString text; // Turkish, naming the band and the item
};

// Without sources, names are not checked.
QVector<LayoutIssue> checkLayout(const Layout& layout, const DataSources* sources);
// A short name of an item for messages: its text, or "çizgi", "çerçeve", "resim".
QString itemCaption(const Item& item);

} // namespace report
