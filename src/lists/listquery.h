#pragma once
// What the list and report screens share: a statement with its bound values,
// the checks of typed filter values, the date range and reading a dataset in
// full with a progress callback that may stop it.
#include <QDate>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace db {
class Dataset;
}

namespace lists {

// A select built from filters: the text with named parameters and their values.
// Typed text is never part of the text.
struct BoundSql {
    QString sql;
    QVariantHash params;
};

// Called while many rows are read or written: rows done and rows known so far
// (more may follow); returning false stops the work.
using Progress = std::function<bool(int done, int total)>;

// A typed text parameter compared with a text column: wider than any column,
// so a long typed text matches nothing instead of being refused by the server.
QString textParam(const QString& name);

// The two conditions of a "starts with" search on a text column: an index
// seek on the fixed beginning and the LIKE that keeps "%" and "_" typed by the
// user as wildcards. Adds the parameters `name` and `name`Bas.
QString startsWith(const QString& column, const QString& name, const QString& typed, QVariantHash& params);

// The Turkish message for a date range whose end lies before its start; empty when the range is usable.
QString dateRangeError(const QDate& from, const QDate& to);

// The date condition of a filter: a from date alone means that day, both dates
// the range, a to date alone nothing. Adds the parameters tar1 and tar2.
QString dateCondition(const QString& column, const QDate& from, const QDate& to, QVariantHash& params);

// A whole number typed in a field (blanks around it allowed); 0 when the text is none.
qint64 wholeNumber(const QString& text);

// Re-opens `ds` on the statement with its bound values. Throws db::DbError.
void openWith(db::Dataset& ds, const BoundSql& b);

// Reads every row of an open dataset, a block at a time, reporting after each
// block. False when the progress callback stopped it.
bool fetchAllRows(db::Dataset& ds, const Progress& progress);

} // namespace lists
