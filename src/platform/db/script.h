#pragma once
// Splits an SQL script into statements: ";" ends a statement unless it stands
// in a string, a comment or a "SET TERM" block (used around procedure bodies).
#include <QStringList>

namespace db {

class Transaction;

QStringList splitSqlScript(const QString& script);
// Runs each statement; commits after each so that later statements see new objects.
void runSqlScript(Transaction& tr, const QString& script);

} // namespace db
