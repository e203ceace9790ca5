#pragma once
// The 300,000 patients of the benchmark's clinic, made by the server in blocks on
// top of the demo clinic's first 40. Shared by the admission and patient figures.
#include "database.h"

#include <QString>

namespace bench {

constexpr int kPatients = 300000;

db::ConnectParams paramsFor(const QString& path);
// SQL expressions of a surname and a first name for the row number in `i`.
QString surnameFor(const QString& i);
QString nameFor(const QString& i);
void insertPatients(db::Transaction& t);

} // namespace bench
