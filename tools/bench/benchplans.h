#pragma once
// The plans the server chooses for the statements the screens run, printed
// with the figures so that a missing index shows at once.
#include <QString>
#include <QTextStream>

namespace db {
class Transaction;
}

namespace bench {

// The plan of a statement with named parameters, as the server would run it.
QString planOf(db::Transaction& tr, const QString& namedSql);
void reportPlan(QTextStream& out, db::Transaction& tr, const QString& what, const QString& namedSql);

} // namespace bench
