#pragma once
// Turns ":name" parameters into the positional "?" the server understands.
// String literals, quoted identifiers and comments are copied untouched, so a
// colon inside 'hh:nn' is not a parameter. A name may appear several times.
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {

struct NamedSql {
    QString sql;                // with "?" in place of each parameter
    QStringList positions;      // upper-cased parameter name of each "?", in order
    QVector<qsizetype> offsets; // where each of those "?" stands in sql
};

NamedSql parseNamedSql(const QString& text);

// Parameter and column names are matched without regard to case. Nearly all are
// plain ASCII, upper-cased here without Unicode tables and, when already upper
// case, without a copy.
QString upperName(const QString& name);

} // namespace db
