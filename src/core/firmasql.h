#pragma once
// The write statements of the facility row FIRMA, over all its columns; the
// update and delete find the row by the FIRMANO it was read with.
#include <QString>

namespace db {
class Dataset;
}

namespace core {

QString firmaSelectSql();
QString firmaInsertSql();
QString firmaUpdateSql();
QString firmaDeleteSql();
// Puts the select and the three write statements on a dataset.
void setupFirmaDataset(db::Dataset& ds);

} // namespace core
