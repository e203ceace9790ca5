#pragma once
// The database accounts. The program signs in as its own database user, which
// may read and write rows but not change the schema or manage users; its
// password on a server is set at installation and read from the workstation's
// password file (src/core/accountfile.h), never built in. Only the
// administration tool signs in as the server's administrator, with a password
// it is given.
#include "src/platform/db/database.h"

namespace db {

// The program's own database user: rights on rows, procedures, generators and
// exceptions (tools/dbcreate grants them), never on the schema or the users.
inline constexpr const char* kProgramDatabaseUser = "ORVELTA";
// The server's administrator, used by orvelta-db only.
inline constexpr const char* kAdminUser = "SYSDBA";

// The program's connection. The embedded engine trusts the user name, so a
// local file needs no password; the user's rights apply all the same.
inline ConnectParams programParams(const QString& databaseName, const QString& password = {})
{
    ConnectParams p;
    p.databaseName = databaseName;
    p.user = QString::fromLatin1(kProgramDatabaseUser);
    p.password = password;
    return p;
}

// The administrator's connection (creating, upgrading, backing up databases).
inline ConnectParams adminParams(const QString& databaseName, const QString& password = {},
                                 const QString& user = QString::fromLatin1(kAdminUser))
{
    ConnectParams p;
    p.databaseName = databaseName;
    p.user = user;
    p.password = password;
    return p;
}

} // namespace db
