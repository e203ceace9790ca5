/*
 * Works out the database's schema version: the highest row of SEMASURUM or, for databases made
 * before that table, a value inferred from marker objects. It compares that version with the
 * number built into the program. When the two differ it builds a Turkish message for the user.
 */
#include "src/platform/db/schemaversion.h"

#include "src/platform/db/query.h"

namespace db {

// ORVELTA_SCHEMA_VERSION is supplied by the build and is not defined in these files.
int programSchemaVersion() { return ORVELTA_SCHEMA_VERSION; }

bool hasVersionTable(Transaction& tr)
{
    // Looks up SEMASURUM in the system table of relations. The name is compared in upper case, the
    // form in which the server stores it.
    return Query::scalar(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'SEMASURUM'"))
               .toInt()
           > 0;
}

namespace {

// Databases made before the version record: the first release, or the next one,
// which already has the search columns and the report chooser tables (the
// objects of steps 2 and 3).
int unrecordedVersion(Transaction& tr)
{
    const int marks =
        Query::scalar(tr, QStringLiteral("select (select count(*) from rdb$relation_fields where "
                                         "rdb$relation_name = 'ICDKOD' and rdb$field_name = 'ICDARAMA') + "
                                         "(select count(*) from rdb$relations where rdb$relation_name = "
                                         "'RAPORHIZMET') from rdb$database"))
            .toInt();
    // If both markers are present (the column ICDARAMA in ICDKOD and the table RAPORHIZMET), the
    // version is 3. If only one or neither is present, it is 1.
    return marks == 2 ? 3 : 1;
}

} // namespace

int databaseSchemaVersion(Transaction& tr)
{
    if (hasVersionTable(tr)) {
        const QVariant recorded = Query::scalar(tr, QStringLiteral("select max(surum) from semasurum"));
        // A version table with no rows makes max() return NULL, so the markers decide, just as
        // when the table is absent.
        if (!recorded.isNull())
            return recorded.toInt();
    }
    return unrecordedVersion(tr);
}

SchemaCheck compareSchemaVersions(int database, int program, const QString& databaseName)
{
    SchemaCheck c;
    c.database = database;
    c.program = program;
    // Example: database 3 and program 5 give Older and a message naming the upgrade command for
    // databaseName. Equal versions keep Same and an empty message.
    if (database < program) {
        c.fit = SchemaFit::Older;
        c.message = QStringLiteral("Veritabanının şema sürümü (%1) bu programın sürümünden (%2) eski. Veritabanı "
                                   "yükseltilmeden açılamaz; yedek aldıktan sonra şu komutla yükseltin:\n"
                                   "orvelta-db upgrade %3")
                        .arg(database)
                        .arg(program)
                        .arg(databaseName);
    } else if (database > program) {
        c.fit = SchemaFit::Newer;
        c.message = QStringLiteral("Veritabanının şema sürümü (%1) bu programın tanıdığı sürümden (%2) yeni. Bu "
                                   "veritabanı programın daha yeni bir sürümüyle kullanılıyor; programı "
                                   "güncelleyin.")
                        .arg(database)
                        .arg(program);
    }
    return c;
}

SchemaCheck checkSchemaVersion(Transaction& tr, const QString& databaseName)
{
    return compareSchemaVersions(databaseSchemaVersion(tr), programSchemaVersion(), databaseName);
}

} // namespace db
