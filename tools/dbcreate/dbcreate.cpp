#include "tools/dbcreate/dbcreate.h"

#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/db/schemaversion.h"
#include "src/platform/db/script.h"
#include "src/platform/report/templatestore.h"

#include <QDir>
#include <QFile>

namespace dbcreate {

QStringList schemaScripts(bool demo)
{
    QStringList names = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (!demo)
        names.removeIf([](const QString& n) { return n.contains(QLatin1String("demo")); });
    return names;
}

void createClinicDatabase(const db::ConnectParams& params, bool demo)
{
    db::Database database;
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
                throw db::DbError(QStringLiteral("%1: %2").arg(name, e.message()), e.gdsCodes(), e.sqlCode(),
                                  e.sqlState());
            }
        }
        report::storeDefaultTemplates(tr);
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
