#pragma once
// The lists that lookup editors and grid columns take their choices from, by
// the key column each list holds. A form or column table kept as a constant
// cannot point at a screen's datasets; the screen names them here instead.
#include <QHash>
#include <QString>

namespace db {
class Dataset;
}

namespace ui {

using LookupLists = QHash<QString, db::Dataset*>;

} // namespace ui
