/*
 * Builds a new clinic database from compiled-in SQL scripts and grants the program's database user
 * rights on the objects they made. createClinicDatabase runs every listed script, stores the
 * default report templates, grants rights and records the schema version, all in one transaction
 * that commits only at the end. Any exception drops the new database and is thrown on. The grants
 * use the names of user objects read from the system tables.
 */
#include "tools/dbcreate/dbcreate.h"

#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/db/query.h"
#include "src/platform/db/schemaversion.h"
#include "src/platform/db/script.h"
#include "src/platform/report/templatestore.h"

#include <QDir>
#include <QFile>

namespace dbcreate {

QStringList schemaScripts(bool demo)
{
    // Names sort as text, so the run order comes from the file names' prefixes: "10_a.sql" would
    // run before "9_b.sql" unless the numbers are zero-padded.
    QStringList names = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // Drops every file whose name contains "demo" anywhere, matched case-sensitively.
    if (!demo)
        names.removeIf([](const QString& n) { return n.contains(QLatin1String("demo")); });
    return names;
}

namespace {

// The names of the database's own objects of one kind, read from a system table.
QStringList objectNames(db::Transaction& tr, const QString& table, const QString& column)
{
    // A null system flag counts as a user object. trim strips the padding of the fixed-width name
    // column, so quoted() gets the bare name.
    db::Query q(
        tr,
        QStringLiteral("select trim(%1) from %2 where coalesce(rdb$system_flag, 0) = 0 order by 1").arg(column, table));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(0);
    return names;
}

// A name from the system tables as a quoted identifier.
QString quoted(const QString& name)
{
    // Embedded quotes are doubled, so a"b becomes "a""b". Quoting also keeps the name's exact
    // case.
    return QLatin1Char('"') + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

void grantProgramRights(db::Transaction& tr, const QString& user)
{
    const QString to = QStringLiteral(" to user ") + quoted(user);
    QStringList grants;
    for (const QString& t : objectNames(tr, QStringLiteral("rdb$relations"), QStringLiteral("rdb$relation_name")))
        grants << QStringLiteral("grant select, insert, update, delete, references on ") + quoted(t) + to;
    for (const QString& p : objectNames(tr, QStringLiteral("rdb$procedures"), QStringLiteral("rdb$procedure_name")))
        grants << QStringLiteral("grant execute on procedure ") + quoted(p) + to;
    for (const QString& g : objectNames(tr, QStringLiteral("rdb$generators"), QStringLiteral("rdb$generator_name")))
        grants << QStringLiteral("grant usage on sequence ") + quoted(g) + to;
    for (const QString& e : objectNames(tr, QStringLiteral("rdb$exceptions"), QStringLiteral("rdb$exception_name")))
        grants << QStringLiteral("grant usage on exception ") + quoted(e) + to;
    // All four lists are read in full before the first grant runs.
    for (const QString& sql : grants)
        db::Query::executeRaw(tr, sql);
}

void createClinicDatabase(const db::ConnectParams& params, bool demo)
{
    db::Database database;
    // Created outside the try: if creation itself fails, there is nothing to drop and the error
    // leaves as it is.
    database.createDatabase(params);
    try {
        db::Transaction tr(database);
        for (const QString& name : schemaScripts(demo)) {
            QFile file(QStringLiteral(":/schema/") + name);
            if (!file.open(QIODevice::ReadOnly))
                throw db::DbError(QStringLiteral("Şema dosyası okunamadı: %1").arg(name));
            try {
                db::runSqlScript(tr, QString::fromUtf8(file.readAll()));
            } catch (const db::DbError& e) {
                // Prefixes the script's name but keeps the codes and SQL state, so callers can
                // still classify the error.
                throw db::DbError(QStringLiteral("%1: %2").arg(name, e.message()), e.gdsCodes(), e.sqlCode(),
                                  e.sqlState());
            }
        }
        report::storeDefaultTemplates(tr);
        // Runs after every script, so each object the scripts create gets its grant.
        grantProgramRights(tr, QString::fromLatin1(db::kProgramDatabaseUser));
        // With the program's version recorded, a later upgradeDatabase finds no step to apply to
        // this database.
        db::Query::execute(tr,
                           QStringLiteral("insert into semasurum (surum, tarih, aciklama) "
                                          "values (:s, current_timestamp, 'Veritabanı oluşturuldu')"),
                           {{QStringLiteral("s"), db::programSchemaVersion()}});
        tr.commit();
    } catch (...) {
        try {
            database.dropDatabase();
        } catch (const db::DbError&) {
            // Nothing more can be done; the first error is the one to report.
        }
        throw;
    }
    database.disconnect();
}

} // namespace dbcreate
