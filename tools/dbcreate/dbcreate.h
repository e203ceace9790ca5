#pragma once
#include "src/platform/db/database.h"

namespace dbcreate {

// Creates a new database with every table, rule and the reference data (and the
// demo clinic when asked). An existing database is never touched; when a step
// fails, the half-made database is dropped and the error is thrown on.
void createClinicDatabase(const db::ConnectParams& params, bool demo);

// Gives `user` what the program does with a clinic database and nothing more:
// reading and writing the rows of every table and view, running every
// procedure, moving every generator, raising every exception. Changing the
// schema, granting rights and managing users stay with the database's owner.
void grantProgramRights(db::Transaction& tr, const QString& user);

// The scripts in the order they run: tables, rules, reference data, then demo data.
QStringList schemaScripts(bool demo);

} // namespace dbcreate
