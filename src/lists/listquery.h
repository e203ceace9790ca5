#pragma once
// What the list and report screens share: a statement with its bound values,
// the checks of typed filter values, the date range and reading a dataset in
// full with a progress callback that may stop it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <initializer_list>

namespace db {
class Dataset;
}
namespace ui {
class MessageService;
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

// Collects the conditions of a search and their bound values; typed text only
// ever goes into the values.
class Where {
public:
    explicit Where(QVariantHash& params) : m_params(params) {}
    // A condition with the values of its named parameters.
    void add(const QString& condition, const QVariantHash& values = {});
    // The column equal to the typed text, when some was typed.
    void equalsText(const QString& column, const QString& name, const QString& typed);
    // The column starting with the typed text, when some was typed (see startsWith()).
    void startsWith(const QString& column, const QString& name, const QString& typed);
    // The date condition of dateCondition(), when the range gives one.
    void dates(const QString& column, const QDate& from, const QDate& to);
    // A patient number typed in a field; false (and the refusal) when it is not a number.
    bool patientNumber(const QString& column, const QString& typed, QString* refusal);

    bool isEmpty() const { return m_parts.isEmpty(); }
    // " where a and b", or nothing.
    QString clause() const;
    // " and a and b": more conditions after a where of the statement's own.
    QString andClause() const;

private:
    QVariantHash& m_params;
    QStringList m_parts;
};

// The order of a list searched by name: by the name when one was typed, else
// by the surname when one was, else none (empty).
QString orderByName(const QString& alias, const QString& ad, const QString& soyad);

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

// Opens `ds` on a statement that finds no rows, so the grid shows its columns empty.
void openEmptyResult(db::Dataset& ds, const QString& sql, ui::MessageService& messages);
// Reads the chooser lists again; one message when they cannot be read.
void reopenLists(std::initializer_list<db::Dataset*> lists, ui::MessageService& messages, const QString& failure);
// Opens the result of a search on its statement. A statement refused before
// the query (empty, with `refusal`) is shown as a warning; one the database
// refuses as its message under `failure`, the result left closed. True when open.
bool openSearch(db::Dataset& ds, const BoundSql& b, const QString& refusal, ui::MessageService& messages,
                const QString& failure);

// Reads every row of an open dataset, a block at a time, reporting after each
// block. False when the progress callback stopped it.
bool fetchAllRows(db::Dataset& ds, const Progress& progress);

} // namespace lists
