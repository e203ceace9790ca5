#pragma once
// The database account the program, its tools and its tests sign in with. The
// password is kept here only; scripts/testserver.sh reads it from this file.
#include "src/platform/db/database.h"

namespace db {

inline constexpr const char* kProgramUser = "SYSDBA";
inline constexpr const char* kProgramPassword = "plumtrees";
// The database user of the program's own that a new database grants the
// program's rights to (tools/dbcreate): rows, procedures and generators, never
// the schema or the users.
inline constexpr const char* kProgramDatabaseUser = "ORVELTA";

// Connection parameters of the program's account for a database.
inline ConnectParams programParams(const QString& databaseName)
{
    ConnectParams p;
    p.databaseName = databaseName;
    p.user = QString::fromLatin1(kProgramUser);
    p.password = QString::fromLatin1(kProgramPassword);
    return p;
}

} // namespace db
