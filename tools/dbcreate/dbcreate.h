#pragma once
#include "src/platform/db/database.h"

namespace dbcreate {

// Creates a new database with every table, rule and the reference data (and the
// demo clinic when asked). An existing database is never touched; when a step
// fails, the half-made database is dropped and the error is thrown on.
void createClinicDatabase(const db::ConnectParams& params, bool demo);

// The scripts in the order they run: tables, rules, reference data, then demo data.
QStringList schemaScripts(bool demo);

} // namespace dbcreate
