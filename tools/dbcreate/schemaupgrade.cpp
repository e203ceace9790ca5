/*
 * Moves an existing database forward through numbered scripts compiled into :/schema-upgrade.
 * upgradeSteps lists them by version, taking the number from the file name and a description from
 * the first line. upgradeDatabase first makes sure the version table exists and refuses a database
 * newer than the program. It then applies each missing step in its own transaction, stops at the
 * first failure, and finally grants the program user's rights again.
 */
#include "tools/dbcreate/schemaupgrade.h"
#include "tools/dbcreate/dbcreate.h"

#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/db/query.h"
#include "src/platform/db/schemaversion.h"
#include "src/platform/db/script.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

namespace dbcreate {

namespace {

// Fails with a DbError, so an unreadable step file is caught and rolled back in upgradeDatabase
// like a failing statement.
QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Şema dosyası okunamadı: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

void recordVersion(db::Transaction& tr, int version, const QString& description)
{
    db::Query::execute(tr,
                       QStringLiteral("insert into semasurum (surum, tarih, aciklama) "
                                      "values (:s, current_timestamp, :a)"),
                       {{QStringLiteral("s"), version}, {QStringLiteral("a"), description.left(200)}});
}

} // namespace

QList<UpgradeStep> upgradeSteps()
{
    // Leading zeros are dropped: "007_x.sql" gives version 7. A file that does not match the
    // digits-underscore pattern is skipped silently.
    static const QRegularExpression name(QStringLiteral("^0*(\\d+)_.*\\.sql$"));
    QList<UpgradeStep> steps;
    const QDir dir(QStringLiteral(":/schema-upgrade"));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        UpgradeStep s;
        s.version = m.captured(1).toInt();
        s.resource = dir.filePath(file);
        // Only the text up to the first newline is used. trimmed() also removes a trailing
        // carriage return, so "-- Adım: X" gives "X". Any other first line gives the file name.
        const QString first = readResource(s.resource).section(u'\n', 0, 0);
        const QString mark = QStringLiteral("-- Adım:");
        s.description = first.startsWith(mark) ? first.mid(mark.size()).trimmed() : file;
        steps << s;
    }
    // Sorting by number rather than by the listing's text order puts 10 after 9. With two files of
    // one number, the loop below applies only whichever one sorts first.
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return steps;
}

UpgradeResult upgradeDatabase(db::Database& database, const std::function<void(const QString&)>& progress)
{
    auto say = [&](const QString& line) {
        if (progress)
            progress(line);
    };
    UpgradeResult r;
    r.to = db::programSchemaVersion();
    {
        db::Transaction tr(database);
        r.from = db::databaseSchemaVersion(tr);
        // The version table comes first, in a transaction of its own: an empty
        // table still reads as version 1, so the database's version is unchanged.
        if (!db::hasVersionTable(tr)) {
            db::runSqlScript(tr, readResource(QStringLiteral(":/schema/05_version.sql")));
            say(QStringLiteral("Sürüm tablosu SEMASURUM eklendi."));
        }
        tr.commit();
    }
    // Checked after the version table is committed, so even a refused database keeps that new
    // table.
    if (r.from > r.to) {
        r.error = QStringLiteral("Veritabanının şema sürümü (%1) bu programın tanıdığı sürümden (%2) yeni; "
                                 "yükseltilecek bir şey yok. Programın daha yeni bir sürümünü kullanın.")
                      .arg(r.from)
                      .arg(r.to);
        return r;
    }
    int now = r.from;
    for (const UpgradeStep& step : upgradeSteps()) {
        // With from 3, steps 1 to 3 are skipped and step 4 runs first.
        if (step.version <= now)
            continue;
        say(QStringLiteral("Adım %1 başlıyor: %2").arg(step.version).arg(step.description));
        QElapsedTimer clock;
        clock.start();
        // Each step has its own transaction, so steps committed earlier stay applied when a later
        // one fails.
        db::Transaction tr(database);
        try {
            for (const QString& stmt : db::splitSqlScript(readResource(step.resource)))
                db::Query::executeRaw(tr, stmt);
            recordVersion(tr, step.version, step.description);
            tr.commit();
        } catch (const db::DbError& e) {
            tr.rollback();
            // r.to reports the version actually reached; steps after the failing one are not
            // tried.
            r.to = now;
            r.error = QStringLiteral("Adım %1 yapılamadı, geri alındı; veritabanı şema sürümü %2 olarak kaldı.")
                          .arg(step.version)
                          .arg(now);
            r.detail = e.message();
            return r;
        }
        // now advances only once the step is committed.
        now = step.version;
        const QString line = QStringLiteral("Adım %1 tamamlandı (%2 sn): %3")
                                 .arg(step.version)
                                 .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                                 .arg(step.description);
        r.done << line;
        say(line);
    }
    // When no step ran, to equals from and done stays empty, which callers read as already
    // current.
    r.to = now;
    // New tables, procedures and generators need the program account's rights,
    // as a freshly created database gives them; a database of the current
    // version made before the program signed in as its own user needs them
    // too. Granting again what is granted changes nothing.
    {
        db::Transaction tr(database);
        // Runs even when no step was applied; a failure here leaves as an exception, not in
        // r.error.
        grantProgramRights(tr, QString::fromLatin1(db::kProgramDatabaseUser));
        tr.commit();
    }
    return r;
}

} // namespace dbcreate
