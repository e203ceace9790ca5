// Schema versions, the upgrade from the first released schema, and backup and
// restore through the engine's service manager (the library and orvelta-db).
#include "src/platform/db/backupservice.h"
#include "src/platform/db/database.h"
#include "src/platform/db/query.h"
#include "src/platform/db/schemaversion.h"
#include "src/platform/db/script.h"
#include "tests/support/testdatabase.h"
#include "tools/dbcreate/schemaupgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using db::Query;

namespace {

// A database of a released schema, made from its kept scripts: the first
// release (schema-v1) or the second (schema-v3), neither with a version record.
db::ConnectParams createRelease(const QString& path, const char* fixture = "schema-v1")
{
    // Admin parameters for the new file are both used to build it and returned, so a caller
    // connects to exactly the database this function made.
    db::ConnectParams p = TestDatabase::adminParamsFor(path);
    db::Database d;
    d.createDatabase(p);
    db::Transaction tr(d);
    const QDir dir(QStringLiteral(ORVELTA_TEST_DATA_DIR "/") + QLatin1String(fixture));
    // Only .sql files are read, in file-name order, so the names inside the fixture directory
    // decide the order in which tables, triggers and the rest are created.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // An unreadable script ends the whole test run through qFatal instead of letting later
        // tests work on a half-built release.
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        // Every script of the fixture runs through the same transaction tr.
        db::runSqlScript(tr, QString::fromUtf8(f.readAll()));
    }
    // The connection is dropped here, so each test opens its own connection on the returned
    // parameters.
    d.disconnect();
    return p;
}

// Rows in every table the upgrade steps change or read.
void fillVersion1(db::Transaction& tr)
{
    // The third detail line has a null group code and a null clinic, and Z00 has a null
    // description; these give the "<null>" entries expected later in RAPORGRUP, RAPORDOKTOR and
    // the folded search column.
    const QStringList rows = {
        "insert into tservis (servisno, servisadi) values (1, 'DAHİLİYE')",
        "insert into tdoktor (doktorno, doktoradi, servisno) values (7, 'AYŞE IŞIK', 1)",
        "insert into lhasta (hastano, hsoyad, had) values (1, 'ÇELİK', 'İSMAİL')",
        "insert into lhasta (hastano, hsoyad, had, hil) values (2, 'ığdır', 'şule', 34)",
        "insert into hastakabul (hastasira, hastano, doktorno, servisno, hmuatar) values (10, 1, 7, 1, '2024-01-02')",
        "insert into hastakabul (hastasira, hastano, doktorno, servisno, hmuatar) values (11, 2, 7, 1, '2024-01-03')",
        ("insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, hhizmetgrupkod, doktorno, "
         "servisno) values (1, 10, '520010', 'MUAYENE', 1, 7, 1)"),
        ("insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, hhizmetgrupkod, doktorno, "
         "servisno) values (2, 11, '520010', 'MUAYENE', 1, 7, 1)"),
        ("insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, hhizmetgrupkod, doktorno, "
         "servisno) values (3, 11, '901', 'HEMOGRAM', null, 7, null)"),
        ("insert into erecete (hastasira, doktorno, erecetesira, ilacsira, ilacad, romagostrim, sira) "
         "values (10, 7, 1, 1, 'PAROL', 'ON BEŞ KUTU XXX', 'XIII')"),
        "insert into icdkod (icdkodno, icdkodaciklama) values ('J06', 'üst solunum yolu enfeksiyonu')",
        "insert into icdkod (icdkodno, icdkodaciklama) values ('R51', 'Baş ağrısı, ışık İĞNE')",
        "insert into icdkod (icdkodno, icdkodaciklama) values ('Z00', null)",
        "insert into ilacliste (ilacno, ilacadi) values ('1', 'İyot tentürü')",
        "insert into ilacliste (ilacno, ilacadi) values ('2', 'ıhlamur')",
    };
    // Each statement goes through the caller's transaction, and nothing is stored until the commit
    // below.
    for (const QString& sql : rows)
        Query::execute(tr, sql);
    // Commits the caller's transaction, so the rows are stored before the tests take their
    // snapshot and start the upgrade.
    tr.commit();
}

// Every row of a table over the given columns, as sorted texts.
QStringList rowsOf(db::Transaction& tr, const QString& table, const QStringList& columns)
{
    // Column and table names are pasted into the text unquoted, so they must be given in the
    // catalogue's upper case, as columnsOf returns them.
    Query q(tr, QStringLiteral("select %1 from %2").arg(columns.join(u','), table));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QVariant v = q.value(i);
            // A null reads as "<null>" and a byte array as lower-case hex, so rows compare as
            // plain text; for example the J06 row reads "J06|ÜST SOLUNUM YOLU ENFEKSIYONU".
            values << (v.isNull()                            ? QStringLiteral("<null>")
                       : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                             : v.toString());
        }
        // Cells of one row are joined with '|'.
        rows << values.join(u'|');
    }
    // Sorting makes the comparison independent of the order in which the engine returns rows.
    rows.sort();
    return rows;
}

// User tables only: system relations (flag other than 0) and views (those with view BLR) are left
// out, and the blank-padded catalogue names are trimmed.
QStringList userTables(db::Transaction& tr)
{
    Query q(tr, "select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
                "and rdb$view_blr is null order by 1");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0);
    return out;
}

// Column names of one table, in declared position order; the table name must match the catalogue's
// stored, upper-case form.
QStringList columnsOf(db::Transaction& tr, const QString& table)
{
    Query q(tr, "select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = :t "
                "order by rdb$field_position");
    q.setParam("t", table);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0);
    return out;
}

// Every table's rows over the columns it has now.
QMap<QString, QStringList> snapshot(db::Transaction& tr)
{
    // Maps each user table to its sorted rows, reading every column the table has at the moment of
    // the call.
    QMap<QString, QStringList> all;
    for (const QString& t : userTables(tr))
        all[t] = rowsOf(tr, t, columnsOf(tr, t));
    return all;
}

// The schema as the engine holds it, in words that do not depend on the order
// objects were made in: columns, indexes, triggers, exceptions, procedures,
// generators. Texts of the catalogue are compared as bytes.
QStringList metadata(db::Transaction& tr)
{
    // The first value of each query names the kind of object, so rows of different kinds never
    // compare equal after the sort.
    const QStringList queries = {
        ("select 'column', trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name), f.rdb$field_type, "
         "coalesce(f.rdb$character_length, f.rdb$field_length), coalesce(f.rdb$field_scale, 0), "
         "coalesce(rf.rdb$collation_id, -1), coalesce(rf.rdb$null_flag, 0) from rdb$relation_fields rf "
         "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
         "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name where coalesce(r.rdb$system_flag, 0) = 0"),
        ("select 'index', trim(i.rdb$index_name), trim(i.rdb$relation_name), coalesce(i.rdb$unique_flag, 0), "
         "coalesce(i.rdb$index_type, 0), s.rdb$field_position, trim(s.rdb$field_name) from rdb$indices i "
         "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
         "where coalesce(i.rdb$system_flag, 0) = 0 and i.rdb$index_name not starting 'RDB$'"),
        ("select 'trigger', trim(rdb$trigger_name), trim(coalesce(rdb$relation_name, '')), rdb$trigger_type, "
         "rdb$trigger_sequence, coalesce(rdb$trigger_inactive, 0), cast(rdb$trigger_source as blob sub_type 0) "
         "from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"),
        ("select 'exception', trim(rdb$exception_name), cast(rdb$message as varchar(1021) character set octets) "
         "from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0"),
        ("select 'procedure', trim(rdb$procedure_name), cast(rdb$procedure_source as blob sub_type 0) "
         "from rdb$procedures where coalesce(rdb$system_flag, 0) = 0"),
        "select 'generator', trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0",
    };
    // Each catalogue row becomes one line of words joined by spaces.
    QStringList out;
    for (const QString& sql : queries) {
        Query q(tr, sql);
        q.exec();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const QVariant v = q.value(i);
                // Unlike rowsOf, a null here becomes an empty word and is not marked, which is why
                // most catalogue columns are wrapped in coalesce.
                values << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                               : v.toString());
            }
            out << values.join(u' ');
        }
    }
    // Sorting removes the order of creation, so an upgraded database and a freshly created one can
    // be compared line by line.
    out.sort();
    return out;
}

// A hash over the ordered rows of the tables a clinic cannot lose.
QByteArray checksum(const db::ConnectParams& p)
{
    // Opens its own connection, so the caller can hash a database that the tool has just written
    // without holding a connection to it.
    db::Database d;
    d.connect(p);
    db::Transaction tr(d);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Only these tables enter the hash; a change to any other table leaves the checksum unchanged.
    for (const char* t : {"LHASTA", "HASTAKABUL", "HASTAKABULDETAY", "RANDEVU", "EPIKRIZ", "ERECETE", "TKULLANICI",
                          "ICDKOD", "ILACLISTE", "FIRMA"}) {
        const QString table = QLatin1String(t);
        // The table name is hashed before that table's rows, so a row that appears under a
        // different table changes the result.
        h.addData(table.toUtf8());
        for (const QString& row : rowsOf(tr, table, columnsOf(tr, table)))
            h.addData(row.toUtf8());
    }
    // SHA-256 as hex, 64 characters long, so two databases can be compared with QCOMPARE.
    return h.result().toHex();
}

// Maps each table to its row count from db::countRows; QMap keeps the tables in name order for the
// comparison.
QMap<QString, qint64> counts(const db::ConnectParams& p)
{
    QMap<QString, qint64> out;
    for (const db::TableCount& c : db::countRows(p))
        out[c.table] = c.rows;
    return out;
}

// The exit code, standard output and standard error of one tool run.
struct Run {
    // Stays -1 when the tool did not exit normally, for example after it was killed on timeout.
    int code = -1;
    QString out, err;
};

// The tool as the administrator runs it, SYSDBA's password in the environment.
Run tool(const QStringList& args)
{
    // The child process gets the full environment of the test, with Firebird's ISC_PASSWORD taken
    // from the test's own admin password variable.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_PASSWORD", qEnvironmentVariable("ORVELTA_TEST_ADMIN_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(ORVELTA_DB_TOOL, args);
    // After three minutes the tool is killed instead of leaving the test hanging.
    if (!p.waitForFinished(180000))
        p.kill();
    // A second wait lets the kill take effect before the exit status and the output are read.
    p.waitForFinished(5000);
    // A crash or a kill gives code -1, so no assertion on code 0 or 1 can pass by chance.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Tests of schema versions, of the upgrade steps and of the tool's backup and restore commands;
// the release databases are files in m_dir.
class TestUpgradeBackup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The reference database built with the program's current schema; the upgraded databases must
    // match its catalogue exactly.
    std::unique_ptr<TestDatabase> m_current;

private slots:
    // Built once, before any test, because both the schema comparisons and the version-check rows
    // need it.
    void initTestCase() { m_current = std::make_unique<TestDatabase>(); }

    void upgradeFromTheFirstSchemaKeepsEveryRow()
    {
        // A first-release database with no version record, built fresh for this test.
        const db::ConnectParams p = createRelease(m_dir.filePath("v1.fdb"));
        db::Database d;
        d.connect(p);
        QMap<QString, QStringList> before;
        QMap<QString, QStringList> columnsBefore;
        {
            db::Transaction tr(d);
            fillVersion1(tr);
            // With no version table present, the database is read as version 1.
            QCOMPARE(db::databaseSchemaVersion(tr), 1);
            before = snapshot(tr);
            // The column lists from before the upgrade, so the rows can later be compared over the
            // old columns only, ignoring the ones the upgrade adds.
            for (const QString& t : before.keys())
                columnsBefore[t] = columnsOf(tr, t);
            tr.commit();
        }

        QStringList heard;
        // Each progress line from the upgrade is collected, to check that step 2 reported that it
        // finished.
        const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d, [&](const QString& l) { heard << l; });
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error + "\n" + r.detail));
        QCOMPARE(r.from, 1);
        QCOMPARE(r.to, db::programSchemaVersion());
        // One finished step per version passed; for example, a program at version 5 upgrading from
        // 1 gives four entries.
        QCOMPARE(r.done.size(), db::programSchemaVersion() - 1);
        QVERIFY(heard.join('\n').contains("Adım 2 tamamlandı"));

        db::Transaction tr(d);
        QCOMPARE(db::databaseSchemaVersion(tr), db::programSchemaVersion());
        // Every table of the first schema keeps its rows; the first user gains
        // the administration right.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // KULLANICIHAK is the only table expected to gain a row: the administration right 900
            // for the admin user.
            const int added = it.key() == "KULLANICIHAK" ? 1 : 0;
            QCOMPARE(Query::scalar(tr, QString("select count(*) from %1").arg(it.key())).toInt(),
                     it.value().size() + added);
        }
        QCOMPARE(Query::scalar(tr, "select count(*) from kullanicihak h join tkullanici k on k.kulno = h.kulno "
                                   "where k.kuladi = 'admin' and h.hakno = 900")
                     .toInt(),
                 1);
        // The old columns read the same (the patient, visit and epikriz rows also
        // gain change stamps, which read as never changed).
        for (const char* t :
             {"LHASTA", "HASTAKABUL", "HASTAKABULDETAY", "ERECETE", "TDOKTOR", "TSERVIS", "TIL", "TILCE", "TKULLANICI"})
            QCOMPARE(rowsOf(tr, t, columnsBefore.value(t)), before.value(t));
        // Zero matches null here: the new change counter on visits must read as never changed.
        QCOMPARE(
            Query::scalar(tr, "select count(*) from hastakabul where degsayac is not null and degsayac <> 0").toInt(),
            0);
        // The search columns are new; the old columns of their tables are untouched.
        QCOMPARE(rowsOf(tr, "ICDKOD", {"ICDKODNO", "ICDGRUPNO", "ICDKODACIKLAMA", "RAPOR", "PASIF"}),
                 before.value("ICDKOD"));
        // The old ILACLISTE columns compare equal to the snapshot, so the new search column is the
        // only thing added.
        QCOMPARE(rowsOf(tr, "ILACLISTE",
                        {"ILACNO", "ILACADI", "SGKILACKODU", "AMBALAJMIKTAR", "TEKDOZMIKTAR", "AKTIF", "TUR"}),
                 before.value("ILACLISTE"));

        // Folded search texts, filled for the rows already there.
        QCOMPARE(rowsOf(tr, "ICDKOD", {"ICDKODNO", "ICDARAMA"}),
                 QStringList({"J06|ÜST SOLUNUM YOLU ENFEKSIYONU", "R51|BAŞ AĞRISI, IŞIK IĞNE", "Z00|<null>"}));
        // Folding upper-cases in Turkish and drops the dots: 'İyot tentürü' becomes "IYOT TENTÜRÜ"
        // and 'ıhlamur' becomes "IHLAMUR".
        QCOMPARE(rowsOf(tr, "ILACLISTE", {"ILACNO", "ILACARAMA"}), QStringList({"1|IYOT TENTÜRÜ", "2|IHLAMUR"}));
        // The chooser tables hold the distinct values of the lines.
        QCOMPARE(rowsOf(tr, "RAPORHIZMET", {"HHIZMETKOD", "HIZMETADI"}),
                 QStringList({"520010|MUAYENE", "901|HEMOGRAM"}));
        // There are two distinct group codes: 1 from the two MUAYENE lines and null from the
        // HEMOGRAM line.
        QCOMPARE(rowsOf(tr, "RAPORGRUP", {"HHIZMETGRUPKOD"}), QStringList({"1", "<null>"}));
        // Distinct doctor and clinic pairs: (7, 1) from the MUAYENE lines and (7, null) from
        // HEMOGRAM.
        QCOMPARE(rowsOf(tr, "RAPORDOKTOR", {"DOKTORNO", "SERVISNO"}), QStringList({"7|1", "7|<null>"}));

        // The widened columns take the long texts, the triggers work on new rows.
        Query::execute(tr,
                       "insert into erecete (hastasira, doktorno, erecetesira, ilacsira, romagostrim, sira) "
                       "values (10, 7, 1, 2, :r, 'MMMDCCCLXXXVIII')",
                       {{"r", QString(78, u'Ş')}});
        // Only the new insert trigger can fill icdarama for this row, since the upgrade's own
        // filling ran before it.
        Query::execute(tr, "insert into icdkod (icdkodno, icdkodaciklama) values ('A00', 'kolera ılık')");
        QCOMPARE(Query::scalar(tr, "select icdarama from icdkod where icdkodno = 'A00'").toString(),
                 QString("KOLERA ILIK"));
        // Doctor 7 still has visits and detail lines, and the upgraded schema refuses the delete
        // with a DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Query::execute(tr, "delete from tdoktor where doktorno = 7"));
        // Rolling back drops the rows this test added, so the metadata comparison and the second
        // run see only the fixture.
        tr.rollback();

        // The upgraded schema is the one a new database gets.
        {
            db::Database fresh;
            fresh.connect(m_current->adminParams());
            db::Transaction ft(fresh);
            db::Transaction ut(d);
            const QStringList upgraded = metadata(ut);
            // Exactly one row for this trigger, so it was created once and not twice.
            QVERIFY(upgraded.filter(QRegularExpression("^trigger HASTAKABULDETAY_RAPORSECIM ")).size() == 1);
            // The index query gives one row per segment, so two rows mean this index has two
            // segments.
            QVERIFY(upgraded.filter(QRegularExpression("^index IDX_HASTAKABUL_HMUATAR_D ")).size() == 2);
            QCOMPARE(upgraded, metadata(ft));
        }

        // A second run finds nothing to do and changes nothing.
        const dbcreate::UpgradeResult again = dbcreate::upgradeDatabase(d);
        QVERIFY(again.error.isEmpty());
        QVERIFY(again.done.isEmpty());
        db::Transaction t2(d);
        // semasurum holds one row per step done, all written by the first run; a second run that
        // added rows would raise the count.
        QCOMPARE(Query::scalar(t2, "select count(*) from semasurum").toInt(), db::programSchemaVersion() - 1);
        t2.commit();
        d.disconnect();
    }

    // A step that fails leaves nothing of itself: its statements share one transaction.
    // The second release had the search columns and chooser tables but no
    // version record: it is taken for version 3 and upgraded from there to the
    // schema a new database gets, its rows kept.
    void secondReleaseWithoutRecordUpgrades()
    {
        // The second-release fixture, which has the search columns and chooser tables but no
        // version record.
        const db::ConnectParams p = createRelease(m_dir.filePath("v3.fdb"), "schema-v3");
        db::Database d;
        d.connect(p);
        QMap<QString, QStringList> before;
        {
            db::Transaction tr(d);
            fillVersion1(tr);
            // Without a record, the presence of the second release's objects makes the version
            // read as 3.
            QCOMPARE(db::databaseSchemaVersion(tr), 3);
            before = snapshot(tr);
            tr.commit();
        }
        const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error + "\n" + r.detail));
        QCOMPARE(r.from, 3);
        QCOMPARE(r.to, db::programSchemaVersion());
        db::Transaction ut(d);
        // The chooser rows made by the second release's own objects are kept as they were.
        QCOMPARE(rowsOf(ut, "RAPORHIZMET", {"HHIZMETKOD", "HIZMETADI"}), before.value("RAPORHIZMET"));
        // The prescription texts already fitted the second release's columns and stay unchanged.
        QCOMPARE(rowsOf(ut, "ERECETE", {"ROMAGOSTRIM", "SIRA"}), QStringList({"ON BEŞ KUTU XXX|XIII"}));
        db::Database fresh;
        fresh.connect(m_current->adminParams());
        db::Transaction ft(fresh);
        // The upgrade from 3 reaches the same catalogue that a new database has.
        QCOMPARE(metadata(ut), metadata(ft));
    }

    void failedStepIsUndoneWhole()
    {
        // A separate first-release file, so the failed upgrade cannot affect the other tests'
        // databases.
        const db::ConnectParams p = createRelease(m_dir.filePath("half.fdb"));
        db::Database d;
        d.connect(p);
        {
            db::Transaction tr(d);
            // A table the second step creates is already there: the step fails late.
            db::runSqlScript(tr, "create table RAPORDOKTOR (DOKTORNO INTEGER)");
        }
        const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d);
        // The error names step 2, and detail carries the engine's own message.
        QVERIFY(r.error.contains("Adım 2 yapılamadı"));
        QVERIFY(!r.detail.isEmpty());
        // The result stays at version 1, because no step was completed.
        QCOMPARE(r.to, 1);
        db::Transaction tr(d);
        QCOMPARE(db::databaseSchemaVersion(tr), 1);
        // ROMAGOSTRIM is still 15 characters long, so the widening done earlier in step 2 was
        // rolled back together with the failed create.
        QCOMPARE(Query::scalar(tr, "select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f on "
                                   "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'ERECETE' "
                                   "and rf.rdb$field_name = 'ROMAGOSTRIM'")
                     .toInt(),
                 15);
        // RAPORHIZMET does not exist either: nothing of step 2 was kept.
        QCOMPARE(
            Query::scalar(tr, "select count(*) from rdb$relations where rdb$relation_name = 'RAPORHIZMET'").toInt(), 0);
        tr.commit();
        d.disconnect();
    }

    void programRefusesAnotherSchemaVersion_data()
    {
        // Zero is not a real version here; it tells the test to drop the version table.
        QTest::addColumn<int>("recorded"); // 0: no version table at all
        QTest::addColumn<int>("fit");
        const int now = db::programSchemaVersion();
        // A database with no record at all counts as older than the program.
        QTest::newRow("no record") << 0 << int(db::SchemaFit::Older);
        QTest::newRow("older") << now - 1 << int(db::SchemaFit::Older);
        QTest::newRow("same") << now << int(db::SchemaFit::Same);
        QTest::newRow("newer") << now + 1 << int(db::SchemaFit::Newer);
    }

    // Each data row works on a new current database, so dropping or rewriting semasurum cannot
    // leak into the other rows.
    void programRefusesAnotherSchemaVersion()
    {
        QFETCH(int, recorded);
        QFETCH(int, fit);
        const db::ConnectParams p = TestDatabase::adminParamsFor(m_current->fresh().databaseName);
        db::Database d;
        d.connect(p);
        {
            db::Transaction tr(d);
            if (recorded == 0) {
                // Drops the whole version table to simulate a database that has no record.
                db::runSqlScript(tr, "drop table semasurum");
            } else {
                // Leaves exactly one record, holding the version this row wants to test.
                Query::execute(tr, "delete from semasurum");
                Query::execute(tr, "insert into semasurum (surum) values (:s)", {{"s", recorded}});
                tr.commit();
            }
        }
        db::Transaction tr(d);
        // The database name is passed in so the message can name it in the upgrade command it
        // suggests.
        const db::SchemaCheck c = db::checkSchemaVersion(tr, p.databaseName);
        tr.commit();
        QCOMPARE(int(c.fit), fit);
        QCOMPARE(c.program, db::programSchemaVersion());
        // A current database without its record has the second release's objects.
        QCOMPARE(c.database, recorded == 0 ? 3 : recorded);
        if (c.fit == db::SchemaFit::Same) {
            QVERIFY(c.message.isEmpty());
        } else {
            // Any mismatch message states both the database version and the program version.
            QVERIFY(c.message.contains(QString::number(c.database)));
            QVERIFY(c.message.contains(QString::number(c.program)));
        }
        if (c.fit == db::SchemaFit::Older)
            QVERIFY(c.message.contains("orvelta-db upgrade " + p.databaseName));
        if (c.fit == db::SchemaFit::Newer) {
            // Nor does the upgrade touch a newer database.
            const dbcreate::UpgradeResult r = dbcreate::upgradeDatabase(d);
            QVERIFY(r.error.contains("yeni"));
            QVERIFY(r.done.isEmpty());
        }
        d.disconnect();
    }

    void upgradeCommandReportsInTurkishAndRunsOnce()
    {
        const QString path = m_dir.filePath("cmd.fdb");
        // The returned parameters are not needed: the tool is given the file path and reads the
        // admin password from its environment.
        createRelease(path);
        const Run first = tool({"upgrade", path});
        // Standard error is printed if the first run fails.
        QVERIFY2(first.code == 0, qPrintable(first.err));
        // The tool prints the upgrade's progress lines, which are in Turkish, to its standard
        // output.
        QVERIFY(first.out.contains("Adım 2 tamamlandı"));
        QVERIFY(first.out.contains(QString("yükseltildi")));
        const Run second = tool({"upgrade", path});
        QCOMPARE(second.code, 0);
        // The second run exits with 0, says the database is already current, and lists no step.
        QVERIFY(second.out.contains("zaten güncel"));
        QVERIFY(!second.out.contains("Adım"));
    }

    // Backup and restore through orvelta-db, for a local file and on the test server.
    void backupAndRestoreRoundTrip_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }

    // Creates a demo database with the tool, backs it up, restores it as a copy, compares the two,
    // and then checks the refusals.
    void backupAndRestoreRoundTrip()
    {
        QFETCH(bool, server);
        QString dir = m_dir.path(), prefix;
        if (server) {
            // The server row is skipped when no test server is configured.
            if (TestDatabase::serverName().isEmpty())
                QSKIP("no test server (ORVELTA_TEST_SERVER)");
            // On the server, the files go in the server's directory and every name is prefixed
            // "host:", as Firebird's connection strings expect.
            dir = TestDatabase::serverDirectory();
            prefix = TestDatabase::serverName() + ":";
        }
        // The tag keeps the files of the two data rows apart when both use the same directory.
        const QString tag = server ? "s" : "e";
        const QString source = dir + "/kaynak-" + tag + ".fdb", copy = dir + "/kopya-" + tag + ".fdb",
                      backup = dir + "/yedek-" + tag + ".fbk";
        // Files left from an earlier run are removed, so create and the first restore do not fail
        // with "already exists".
        QFile::remove(source);
        QFile::remove(copy);
        QFile::remove(backup);
        // On the server the suite's password of the program's user is kept.
        QTemporaryDir settings;
        // On the server, the program user's password and a temporary settings directory are passed
        // too; the embedded row needs neither.
        const Run made =
            tool(server ? QStringList{"create", prefix + source, "--demo", "--password",
                                      qEnvironmentVariable("ORVELTA_TEST_PASSWORD"), "--settings", settings.path()}
                        : QStringList{"create", prefix + source, "--demo"});
        QVERIFY2(made.code == 0, qPrintable(made.err));

        const Run b = tool({"backup", prefix + source, backup});
        QVERIFY2(b.code == 0, qPrintable(b.out + b.err));
        QVERIFY(b.out.contains("Yedek alındı"));
        // The size is read through the local file system, so in the server row the server
        // directory must be visible to this process at the same path.
        QVERIFY(QFileInfo(backup).size() > 0);

        const Run r = tool({"restore", backup, prefix + copy});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // A successful restore reports a check that found no errors, then reports that it
        // finished.
        QVERIFY(r.out.contains("hata bulunmadı"));
        QVERIFY(r.out.contains("Geri yükleme tamamlandı"));
        const db::ConnectParams src = TestDatabase::paramsFor(prefix + source),
                                dst = TestDatabase::paramsFor(prefix + copy);
        // The counts come back in table-name order, so the two maps compare directly.
        QCOMPARE(counts(dst), counts(src));
        // The demo data must hold detail lines; otherwise the comparison would only be between
        // empty tables.
        QVERIFY(counts(dst).value("HASTAKABULDETAY") > 0);
        QCOMPARE(checksum(dst), checksum(src));

        // An existing database is not overwritten without --replace.
        {
            // Emptying the copy's detail lines gives it a checksum different from the source's, so
            // a refused restore can be told apart from one that went through.
            db::Database d;
            d.connect(dst);
            db::Transaction tr(d);
            Query::execute(tr, "delete from hastakabuldetay");
            tr.commit();
            d.disconnect();
        }
        const QByteArray changed = checksum(dst);
        const Run refused = tool({"restore", backup, prefix + copy});
        // The exit code is 1 and stderr says the target exists; the copy keeps its emptied table.
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.err.contains("zaten var"));
        QCOMPARE(checksum(dst), changed);
        // With --replace, the same restore overwrites the copy and makes it equal to the source
        // again.
        const Run replaced = tool({"restore", backup, prefix + copy, "--replace"});
        QVERIFY2(replaced.code == 0, qPrintable(replaced.out + replaced.err));
        QCOMPARE(checksum(dst), checksum(src));

        // A broken backup: a Turkish refusal, and the database it was meant to replace stays.
        const QString broken = dir + "/bozuk-" + tag + ".fbk";
        {
            // The broken backup is the first third of the real one, cut by integer division; for
            // example 9000 bytes give 3000.
            QFile in(backup), out(broken);
            QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
            out.write(in.read(in.size() / 3));
        }
        // Even with --replace, a broken backup must not remove the database it was meant to
        // replace.
        const Run bad = tool({"restore", broken, prefix + copy, "--replace"});
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains("Geri yükleme yapılamadı"), qPrintable(bad.err));
        // The copy still matches the source, so the failed restore left the existing database as
        // it was.
        QCOMPARE(checksum(dst), checksum(src));
        // A database file given where a backup is expected fails the same way and leaves no new
        // file behind.
        const Run garbage = tool({"restore", source, prefix + dir + "/hic-" + tag + ".fdb"});
        QCOMPARE(garbage.code, 1);
        QVERIFY2(garbage.err.contains("Geri yükleme yapılamadı"), qPrintable(garbage.err));
        QVERIFY(!QFile::exists(dir + "/hic-" + tag + ".fdb"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestUpgradeBackup)
#include "test_upgradebackup.moc"
