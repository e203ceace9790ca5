#pragma once
// Turns ":name" parameters into the positional "?" the server understands.
// String literals, quoted identifiers and comments are copied untouched, so a
// colon inside 'hh:nn' is not a parameter. A name may appear several times.
#include <QString>
#include <QStringList>

namespace db {

struct NamedSql {
    QString sql;            // with "?" in place of each parameter
    QStringList positions;  // upper-cased parameter name of each "?", in order
};

NamedSql parseNamedSql(const QString& text);

} // namespace db
