#pragma once
// Internal: turning the values callers hand in into the types of columns and
// parameters. Each throws DbError naming the field when the value does not fit.
#include "src/platform/db/decimal.h"

#include <QDateTime>
#include <QVariant>

namespace db {

[[noreturn]] void badValue(const QString& name, const QVariant& v);
Decimal decimalOf(const QString& name, const QVariant& v);
QDate dateOf(const QString& name, const QVariant& v);
QTime timeOf(const QString& name, const QVariant& v);
QDateTime timestampOf(const QString& name, const QVariant& v);

} // namespace db
