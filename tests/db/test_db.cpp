// The data layer against real databases made by the embedded engine, and two
// workstations against the test server.
#include "src/platform/db/database.h"
#include "tests/support/fetched.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "tools/dbcreate/dbcreate.h"
#include "src/platform/db/decimal.h"
#include "src/platform/db/namedsql.h"
#include "src/platform/db/query.h"
#include "src/platform/db/script.h"
#include "tests/support/testdatabase.h"
#include "src/platform/db/win1254.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <QTest>
#include <memory>

using db::Dataset;
using db::Decimal;
using db::Query;

// Exercises the database layer end to end: named-parameter parsing and decimal rounding on their
// own, then queries, datasets, atomic units, error classification and reconnection against real
// clinic databases the fixture builds. Most tests share one connection, m_db, and its transaction
// m_ses, so rows one test writes there can still be seen by later tests; key values differ between
// tests (901, 3001, 4001, 9001) so the inserts do not collide. Tests that cut a connection or need
// an untouched schema connect their own Database to m_fixture->fresh(), which leaves the shared
// session alone. initTestCase must run first: it builds the fixture and connects m_db, which m_ses
// was bound to at construction. The two-workstation and server-path tests need a server name from
// the environment and fail with a message without one.
class TestDb : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_fixture;
    // Shared connection: connected in initTestCase, disconnected in cleanupTestCase.
    db::Database m_db;
    // Declared after m_db because members are built in declaration order, so m_db already exists
    // when this transaction binds to it; the connection itself comes later, in initTestCase.
    db::Transaction m_ses{m_db};

    // Makes a hastakabul visit with hastano fixed at 1 and today's date, for tests that need an
    // existing visit (the online-protocol and atomic-unit tests).
    void insertVisit(int hastasira, int doktorno)
    {
        Query::execute(
            m_ses, "insert into hastakabul (hastasira, hastano, doktorno, hmuatar) values (:s, 1, :d, current_date)",
            {{"s", hastasira}, {"d", doktorno}});
    }

    // Ends the attachment of `victim` from another connection, as a server
    // does that goes away: its next call fails with the connection gone. Only
    // the administrator may end another connection.
    static void cutConnection(db::Transaction& victim, const db::ConnectParams& params)
    {
        // The attachment id has to be read through `victim` itself, before the cut, because it
        // names victim's own connection as the server sees it.
        const QVariant id = Query::scalar(victim, "select current_connection from rdb$database");
        db::Database other;
        db::Transaction tr(other);
        // Same database name as the victim, so the monitoring table lists the victim's attachment.
        other.connect(TestDatabase::adminParamsFor(params.databaseName));
        // Deleting the monitoring row ends that attachment; the victim only finds out on its next
        // call.
        Query::execute(tr, "delete from mon$attachments where mon$attachment_id = :id", {{"id", id}});
        // The delete is committed before `other` goes out of scope.
        tr.commit();
    }
    // Reads through a connection of its own, so that nothing of `tr` is seen.
    static QVariant storedValue(const db::ConnectParams& params, const QString& sql)
    {
        db::Database other;
        db::Transaction tr(other);
        other.connect(params);
        // Only committed data is seen here, so a count of zero shows that rows written on a cut
        // connection never reached the database.
        return Query::scalar(tr, sql);
    }

private slots:
    void initTestCase()
    {
        // The fixture creates the database first; connecting without it has nothing to open.
        m_fixture = std::make_unique<TestDatabase>();
        m_db.connect(m_fixture->params());
    }
    void cleanupTestCase() { m_db.disconnect(); }

    // Each row gives source text, the expected text with ? marks, and the parameter names in mark
    // order, upper-cased.
    void namedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        // ":a" and ":Bee" become A and BEE: names are matched without regard to case.
        QTest::newRow("plain") << "select * from t where a=:a and b = :Bee"
                               << "select * from t where a=? and b = ?" << QStringList{"A", "BEE"};
        // ":x" appears twice and is listed twice, one entry per ?, because the marks are bound by
        // position.
        QTest::newRow("repeated") << "update t set x=:x where x=:OLD_x or y=:x"
                                  << "update t set x=? where x=? or y=?" << QStringList{"X", "OLD_X", "X"};
        // The colon in '10:30' sits inside a string literal, so it is not taken for a parameter.
        QTest::newRow("colon in literal") << "select * from t where saat='10:30' and k=:k"
                                          << "select * from t where saat='10:30' and k=?" << QStringList{"K"};
        // The doubled quote keeps the literal open, so ":not" stays text.
        QTest::newRow("quote inside literal") << "select 'it''s :not' from t where a=:a"
                                              << "select 'it''s :not' from t where a=?" << QStringList{"A"};
        // Line and block comments are copied unchanged and their colons are ignored.
        QTest::newRow("comments") << "select 1 -- :no\n/* :nor */ from t where a=:a"
                                  << "select 1 -- :no\n/* :nor */ from t where a=?" << QStringList{"A"};
        // A double-quoted identifier is skipped the same way as a literal.
        QTest::newRow("quoted identifier") << "select \"A:B\" from t"
                                           << "select \"A:B\" from t" << QStringList{};
        QTest::newRow("digits and underscores")
            << "select * from t where a=:hasta_No2 and b=:X_1"
            << "select * from t where a=? and b=?" << QStringList{"HASTA_NO2", "X_1"};
        // Upper-casing follows Unicode, so ş becomes Ş.
        QTest::newRow("turkish letters") << "select * from t where a=:şube"
                                         << "select * from t where a=?" << QStringList{"ŞUBE"};
    }
    void namedParameters()
    {
        QFETCH(QString, sql);
        // The parse result carries both the rewritten text (sql) and the ordered names
        // (positions).
        const auto named = db::parseNamedSql(sql);
        QCOMPARE(named.sql, FETCHED(QString, expected));
        QCOMPARE(named.positions, FETCHED(QStringList, names));
    }

    // Half-up and half-even differ only on exact halves: 12.50 gives 13 against 12 (12 is even),
    // while 13.50 gives 14 either way.
    void decimalRounding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("halfUp");
        QTest::addColumn<QString>("halfEven");
        QTest::newRow("12.50 to whole") << "12.50" << 0 << "13"
                                        << "12";
        QTest::newRow("13.50 to whole") << "13.50" << 0 << "14"
                                        << "14";
        // Half-up rounds away from zero (-3); half-even goes to the even neighbour (-2).
        QTest::newRow("negative half") << "-2.5" << 0 << "-3"
                                       << "-2";
        // 10.854 is below the half, so both modes give 10.85.
        QTest::newRow("10.854 to cents") << "10.854" << 2 << "10.85"
                                         << "10.85";
        // 10.855 is an exact half next to an odd 5, so both modes round up to 10.86.
        QTest::newRow("10.855 to cents") << "10.855" << 2 << "10.86"
                                         << "10.86";
        // A comma is read as the decimal separator: 12.345 gives 12.35 half-up and 12.34
        // half-even, since 4 is even.
        QTest::newRow("comma separator") << "12,345" << 2 << "12.35"
                                         << "12.34";
        // Rounding to more places than the value has pads with zeros: 7 gives 7.000.
        QTest::newRow("widening") << "7" << 3 << "7.000"
                                  << "7.000";
    }
    void decimalRounding()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        const auto d = Decimal::parse(text);
        // An empty result means the text did not parse.
        QVERIFY(d);
        QCOMPARE(d->roundHalfUp(decimals).toString(), FETCHED(QString, halfUp));
        QCOMPARE(d->roundHalfEven(decimals).toString(), FETCHED(QString, halfEven));
    }

    void decimalRejectsGarbage()
    {
        // Every one of these must fail to parse; the input is the failure message.
        for (const char* s : {"", "abc", "1.2.3", "12a", "."})
            QVERIFY2(!Decimal::parse(s), s);
        // 100.00 × 1.08 rounded half-up to two places prints as 108.00, scale included.
        QCOMPARE((*Decimal::parse("100.00") * *Decimal::parse("1.08")).roundHalfUp(2).toString(), "108.00");
    }

    void turkishTextIsStoredAsWin1254Bytes()
    {
        const QString text = QStringLiteral("ğüşıöçİĞÜŞÖÇ");
        // Bound as a QString; the layer converts it to the column's character set.
        Query::execute(m_ses, "insert into tservis (servisno, servisadi) values (901, :ad)", {{"ad", text}});
        // Reading through the normal path turns the stored bytes back into the same QString.
        QCOMPARE(Query::scalar(m_ses, "select servisadi from tservis where servisno=901").toString(), text);
        const QByteArray stored =
            Query::scalar(m_ses,
                          "select cast(servisadi as varchar(100) character set octets) from tservis where servisno=901")
                .toByteArray();
        // The twelve letters must be stored as exactly these twelve bytes, one per letter.
        QCOMPARE(stored, QByteArray("\xF0\xFC\xFE\xFD\xF6\xE7\xDD\xD0\xDC\xDE\xD6\xC7"));
        // The client-side conversion round-trips on its own, without the server.
        QCOMPARE(db::fromWin1254(db::toWin1254(text)), text);
        // Long ASCII runs before, between and after the Turkish letters.
        const QString mixed = QStringLiteral("HASTANE MUAYENE ÜCRETİ ve KONTROL ŞİKAYETİ ABCDEFGHIJKLMNOP ç");
        // ASCII runs of different lengths around the Turkish letters must convert as well.
        QCOMPARE(db::fromWin1254(db::toWin1254(mixed)), mixed);
        // The server compares and searches on the same bytes.
        QCOMPARE(Query::scalar(m_ses, "select count(*) from tservis where servisadi like :p", {{"p", "ğüş%"}}).toInt(),
                 1);
    }

    // Each row names a table, its key column, the column under test and the value; an empty
    // QVariant stands for SQL null.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null date") << "hastakabul"
                                   << "hastasira"
                                   << "hdogtar" << QVariant();
        QTest::newRow("date") << "hastakabul"
                              << "hastasira"
                              << "hdogtar" << QVariant(QDate(1954, 2, 28));
        QTest::newRow("old date") << "hastakabul"
                                  << "hastasira"
                                  << "hdogtar" << QVariant(QDate(1858, 11, 16));
        // Decimal(unscaled, scale): 1234567 at scale 2 is 12345.67.
        QTest::newRow("2 decimals") << "hastakabul"
                                    << "hastasira"
                                    << "hhastatoplam" << QVariant::fromValue(Decimal(1234567, 2));
        // -5 at scale 2 is -0.05, a negative value with a zero whole part.
        QTest::newRow("negative 2 decimals") << "hastakabul"
                                             << "hastasira"
                                             << "hhastatoplam" << QVariant::fromValue(Decimal(-5, 2));
        QTest::newRow("3 decimals") << "hastakabuldetay"
                                    << "hdetayno"
                                    << "hhasfiyat" << QVariant::fromValue(Decimal(12505, 3));
        // Fifteen digits at scale 3, 999999999999.999, which needs the full 64-bit unscaled value.
        QTest::newRow("big 3 decimals") << "hastakabuldetay"
                                        << "hdetayno"
                                        << "hkurfiyat" << QVariant::fromValue(Decimal(999999999999999LL, 3));
        // The milliseconds (120) must survive the trip as well.
        QTest::newRow("timestamp") << "randevu"
                                   << "plannerkey"
                                   << "tarih" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 120)));
        // Empty and null text are separate rows, and both go through the text comparison below.
        QTest::newRow("empty text") << "hastakabul"
                                    << "hastasira"
                                    << "had" << QVariant(QString());
        QTest::newRow("null text") << "hastakabul"
                                   << "hastasira"
                                   << "had" << QVariant();
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        // Static, so each data row gets a new key (1001, 1002, …) and rows from earlier data rows
        // never clash.
        static int next = 1000;
        const int id = ++next;
        // randevu's plannerkey is bound as the text of the number, the other keys as integers.
        const QVariant keyValue = key == "plannerkey" ? QVariant(QString::number(id)) : QVariant(id);
        // hastakabuldetay rows also need hastasira, so the column list gains ", hastasira" and the
        // values gain ", 1". Example: "insert into hastakabuldetay (hdetayno, hhasfiyat,
        // hastasira) values (:k, :v, 1)".
        const QString extra = table == "hastakabuldetay" ? ", hastasira" : "";
        // A Query built once and given its parameters by setParam, unlike the one-call static
        // execute.
        Query ins(m_ses, QString("insert into %1 (%2, %3%4) values (:k, :v%5)")
                             .arg(table, key, column, extra, extra.isEmpty() ? "" : ", 1"));
        ins.setParam("k", keyValue);
        ins.setParam("v", value);
        ins.exec();
        const QVariant back =
            Query::scalar(m_ses, QString("select %1 from %2 where %3=:k").arg(column, table, key), {{"k", keyValue}});
        // A null value must come back null, whatever its type.
        if (value.isNull()) {
            QVERIFY(back.isNull());
        } else if (value.typeId() == QMetaType::QString) {
            QCOMPARE(back.toString(), value.toString());
        } else {
            QCOMPARE(back, value);
        }
    }

    void typedReadsMatchTheValues()
    {
        // The literal 12.505 must read back as Decimal(12505, 3), and the date literal as that
        // QDate.
        Query::execute(m_ses,
                       "insert into hastakabuldetay (hastasira, hdetayno, hhizmetkod, hhasfiyat, hislemtar, hadet) "
                       "values (1, 7001, 'KOD-Ş', 12.505, '2026-12-12', 3)");
        // The second row sets only its keys, so columns 1 to 4 of it are null.
        Query::execute(m_ses, "insert into hastakabuldetay (hastasira, hdetayno) values (1, 7002)");
        Query q(m_ses, "select hdetayno, hhizmetkod, hhasfiyat, hislemtar, hadet from hastakabuldetay "
                       "where hdetayno in (7001, 7002) order by hdetayno");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 7001);
        QCOMPARE(q.text(1), QStringLiteral("KOD-Ş"));
        QCOMPARE(q.decimal(2), Decimal(12505, 3));
        QCOMPARE(q.date(3), QDate(2026, 12, 12));
        QCOMPARE(q.integer(4), 3);
        QVERIFY(!q.isNull(4));
        QVERIFY(q.next());
        // Columns 1 to 4, all null on the second row.
        for (int i = 1; i < 5; ++i)
            QVERIFY(q.isNull(i));
        // The typed readers give defaults on null: an empty string, a default Decimal, an invalid
        // date.
        QCOMPARE(q.text(1), QString());
        QCOMPARE(q.decimal(2), Decimal());
        QVERIFY(!q.date(3).isValid());
        // Column 9 does not exist among the five selected, and the reader throws DbError for it.
        QVERIFY_THROWS_EXCEPTION(db::DbError, q.text(9));
    }

    void blobsKeepEveryByte()
    {
        QByteArray bytes;
        // i*7 mod 256 walks through all 256 byte values every 256 steps, zero bytes and high bytes
        // included, over 100000 bytes.
        for (int i = 0; i < 100000; ++i)
            bytes.append(char(i * 7 % 256));
        Query::execute(m_ses, "insert into firma (firmano, resim) values (7, :r)", {{"r", bytes}});
        QCOMPARE(Query::scalar(m_ses, "select resim from firma where firmano=7").toByteArray(), bytes);
        // Removed again so firmano 7 stays free in the shared session.
        Query::execute(m_ses, "delete from firma where firmano=7");
    }

    void overlongTextIsRefusedByTheServer()
    {
        try {
            // "TOO LONG" is wider than servistip allows, so the engine refuses it.
            Query::execute(m_ses, "insert into tservis (servisno, servisadi, servistip) values (950, 'X', :t)",
                           {{"t", "TOO LONG"}});
            QFAIL("accepted");
        } catch (const db::DbError& e) {
            // The engine's own wording ("truncation") must reach the message.
            QVERIFY2(e.message().contains("truncation"), qPrintable(e.message()));
        }
        // The refused statement leaves no row behind.
        QCOMPARE(Query::scalar(m_ses, "select count(*) from tservis where servisno=950").toInt(), 0);
    }

    void datasetEditsWithOldValues()
    {
        // The dataset runs its own update, insert and delete statements; an OLD_ name takes the
        // column's value as it was read, not as edited.
        Dataset t(m_ses);
        t.setSelectSql("select * from til where ilkod >= :ilk order by ilkod");
        t.setUpdateSql("update til set ilkod=:ILKOD, ilad=:ILAD where ilkod=:OLD_ILKOD");
        t.setInsertSql("insert into til (ilkod, ilad) values (:ILKOD, :ILAD)");
        t.setDeleteSql("delete from til where ilkod=:OLD_ILKOD");
        // Only ilkod 900 and up, so the dataset starts empty whatever else til holds.
        t.setParam("ilk", 900);
        t.open();
        QVERIFY(t.isEmpty());
        t.append();
        QCOMPARE(t.state(), Dataset::Insert);
        t.setValue("ILKOD", 901);
        t.setValue("ILAD", QStringLiteral("ÇANAKKALE-2"));
        // post returns true on success and the row goes back to Browse.
        QVERIFY(t.post());
        QCOMPARE(t.state(), Dataset::Browse);
        // Changing the key itself: the where clause must use the value as read.
        t.setValue("ILKOD", "902");
        QCOMPARE(t.state(), Dataset::Edit);
        // Until the post, oldValue keeps the value as read, and OLD_ILKOD binds that value.
        QCOMPARE(t.oldValue("ILKOD").toInt(), 901);
        QVERIFY(t.post());
        // Rereads from the server, so the row count and values show what the update actually
        // stored.
        t.reopen();
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.value("ILKOD").toInt(), 902);
        QCOMPARE(t.value("ILAD").toString(), QStringLiteral("ÇANAKKALE-2"));
        // remove deletes the current row on the server and from the dataset; the reopen confirms
        // the server side.
        QVERIFY(t.remove());
        QVERIFY(t.isEmpty());
        t.reopen();
        QVERIFY(t.isEmpty());
    }

    void generatorKeyIsTakenOnceBeforeTheFirstPost()
    {
        Dataset t(m_ses);
        t.setSelectSql("select * from hizmettur order by turno");
        t.setInsertSql("insert into hizmettur (turno, turadi, turrenk) values (:TURNO, :TURADI, :TURRENK)");
        // TURNO is filled from the generator HIZMETTURNOSAY.
        t.setGenerator("HIZMETTURNOSAY", "TURNO");
        t.open();
        // gen_id with step 0 reads the current value without moving the generator.
        const qint64 before = Query::scalar(m_ses, "select gen_id(hizmetturnosay, 0) from rdb$database").toLongLong();
        t.append();
        QVERIFY(t.value("TURNO").isNull()); // not taken when the row is started
        QCOMPARE(Query::scalar(m_ses, "select gen_id(hizmetturnosay, 0) from rdb$database").toLongLong(), before);
        t.setValue("TURADI", QString(81, QChar(u'Ş'))); // one character too long: the post fails
        // An engine refusal makes post throw, unlike a hook abort, where post returns false.
        QVERIFY_THROWS_EXCEPTION(db::DbError, t.post());
        QCOMPARE(t.state(), Dataset::Insert);
        const QVariant key = t.value("TURNO");
        // The key is taken at the first post attempt and stays in the row after the insert fails.
        // Example: before = 5, the failed post takes 6.
        QCOMPARE(key.toLongLong(), before + 1);
        t.setValue("TURADI", QStringLiteral("GÖRÜNTÜLEME"));
        QVERIFY(t.post());
        // The retry reuses the key already in the row, so the generator is still at before + 1 (6
        // in the example).
        QCOMPARE(t.value("TURNO"), key);
        QCOMPARE(Query::scalar(m_ses, "select gen_id(hizmetturnosay, 0) from rdb$database").toLongLong(), before + 1);
        QCOMPARE(Query::scalar(m_ses, "select turadi from hizmettur where turno=:k", {{"k", key}}).toString(),
                 QStringLiteral("GÖRÜNTÜLEME"));
    }

    void failedPostKeepsTheRowAndTheServerText()
    {
        // Written directly; doctors up to 1000 are outside the dataset's select, so only the
        // server sees the duplicate.
        Query::execute(m_ses, "insert into tdoktor (doktorno, doktoradi) values (77, 'DR. VAR')");
        Dataset t(m_ses);
        t.setSelectSql("select * from tdoktor where doktorno > 1000");
        t.setInsertSql("insert into tdoktor (doktorno, doktoradi) values (:DOKTORNO, :DOKTORADI)");
        t.open();
        int hookRuns = 0;
        // afterPost must run only after a successful post.
        t.afterPost = [&](Dataset&) { ++hookRuns; };
        t.append();
        t.setValue("DOKTORNO", 77);
        t.setValue("DOKTORADI", QStringLiteral("DR. ŞÜKRÜ"));
        try {
            t.post();
            QFAIL("duplicate key accepted");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains("PRIMARY or UNIQUE KEY"), qPrintable(e.message()));
            QVERIFY(e.message().contains("TDOKTOR"));
            QCOMPARE(e.gdsCode(), 335544665L); // unique key violation
            // -803 is the SQL code this layer reports for the duplicate key.
            QCOMPARE(e.sqlCode(), -803);
        }
        // A failed post keeps the row in Insert with everything typed, and the hook does not run.
        QCOMPARE(t.state(), Dataset::Insert);
        QCOMPARE(t.value("DOKTORADI").toString(), QStringLiteral("DR. ŞÜKRÜ"));
        QCOMPARE(hookRuns, 0);
        // cancel drops the unposted row, leaving the dataset empty.
        t.cancel();
        QVERIFY(t.isEmpty());
    }

    void hookCanAbortAPost()
    {
        Dataset t(m_ses);
        t.setSelectSql("select * from til where ilkod = 960");
        t.setInsertSql("insert into til (ilkod, ilad) values (:ILKOD, :ILAD)");
        // Throwing db::Abort from beforePost stops the post quietly: post returns false and the
        // row stays in Insert.
        t.beforePost = [](Dataset& d) {
            if (d.isNull("ILAD"))
                throw db::Abort();
        };
        t.open();
        t.append();
        t.setValue("ILKOD", 960);
        QVERIFY(!t.post());
        QCOMPARE(t.state(), Dataset::Insert);
        t.setValue("ILAD", "TEST");
        QVERIFY(t.post());
        QCOMPARE(Query::scalar(m_ses, "select count(*) from til where ilkod=960").toInt(), 1);
    }

    // Each row gives setup statements and one statement the schema must refuse.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("refused");
        QTest::newRow("empty service code")
            << QStringList{} << "insert into lhizmet (hizmetkod, hizmetadi) values ('', 'BOŞ')";
        // Blanks alone count as empty, just like ''.
        QTest::newRow("blank service code")
            << QStringList{} << "insert into lhizmet (hizmetkod, hizmetadi) values ('   ', 'BOŞ')";
        QTest::newRow("null service code")
            << QStringList{} << "insert into lhizmet (hizmetkod, hizmetadi) values (null, 'BOŞ')";
        QTest::newRow("repeated service code")
            << QStringList{"insert into lhizmet (hizmetkod, hizmetadi) values ('R1', 'MUAYENE')"}
            << "insert into lhizmet (hizmetkod, hizmetadi) values ('R1', 'İKİNCİ')";
        // A service used by a hastakabuldetay row cannot be deleted.
        QTest::newRow("deleting a used service")
            << QStringList{"insert into lhizmet (hizmetkod, hizmetadi) values ('U1', 'KULLANILAN')",
                           "insert into hastakabuldetay (hastasira, hdetayno, hhizmetkod) values (5, 5001, 'U1')"}
            << "delete from lhizmet where hizmetkod='U1'";
        QTest::newRow("empty clinic name")
            << QStringList{} << "insert into tservis (servisno, servisadi) values (970, '')";
        // No servisadi given means a null name.
        QTest::newRow("null clinic name") << QStringList{} << "insert into tservis (servisno) values (971)";
        QTest::newRow("empty doctor number")
            << QStringList{} << "insert into tdoktor (doktorno, doktoradi) values (null, 'DR. NUMARASIZ')";
    }
    void refusals()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, refused);
        for (const QString& s : setup)
            Query::execute(m_ses, s);
        // The setup is committed with the transaction kept open before the refused statement runs.
        m_ses.commitRetaining();
        QVERIFY_THROWS_EXCEPTION(db::DbError, Query::execute(m_ses, refused));
    }

    void unusedServiceCanBeDeleted()
    {
        Query::execute(m_ses, "insert into lhizmet (hizmetkod, hizmetadi) values ('FREE1', 'SERBEST')");
        // execute returns the number of rows affected: the unused service is deleted, 1 row.
        QCOMPARE(Query::execute(m_ses, "delete from lhizmet where hizmetkod='FREE1'"), 1);
    }

    void onlineProtocolNumberIsRecordedAndCleared()
    {
        insertVisit(3001, 11);
        insertVisit(3002, 12);
        // Only visit 3002 has an epikriz row beforehand; 3001 has none.
        Query::execute(m_ses, "insert into epikriz (hastasira, doktorno, sikayeti) values (3002, 12, 'BAŞ AĞRISI')");
        // Reads onlineprt from the epikriz row of that visit and doctor; null when there is no
        // such row or no number.
        const QString readBack =
            "select (select onlineprt from epikriz where hastasira=e.hastasira and doktorno=e.doktorno) "
            "from hastakabul e where e.hastasira=:s";
        for (int visit : {3001, 3002}) {
            // One prepared call, run twice with the action changed in between.
            Query call(m_ses, "execute procedure onlineprotokolyaz(:s, :no, :islem)");
            call.setParam("s", visit);
            call.setParam("no", QString("PRT-%1").arg(visit));
            call.setParam("islem", QStringLiteral("EKLE"));
            call.exec();
            // EKLE records PRT-<visit> for both visits, with or without an existing epikriz row.
            QCOMPARE(Query::scalar(m_ses, readBack, {{"s", visit}}).toString(), QString("PRT-%1").arg(visit));
            call.setParam("islem", QStringLiteral("SİL"));
            call.exec();
            // SİL leaves no number to read for the visit.
            QVERIFY(Query::scalar(m_ses, readBack, {{"s", visit}}).isNull());
        }
        // The epikriz text of the existing row is untouched.
        QCOMPARE(Query::scalar(m_ses, "select sikayeti from epikriz where hastasira=3002").toString(),
                 QStringLiteral("BAŞ AĞRISI"));
    }

    void datasetFetchesOnDemand()
    {
        // The :i marks belong to the block's own variable, so this text goes through executeRaw,
        // not execute. It makes 1000 rows, 100000 to 100999.
        Query::executeRaw(m_ses, "execute block as declare i int = 0; begin while (i < 1000) do begin "
                                 "insert into icdgrup (icdgrupno, icdgrupad) values (100000 + :i, 'G' || :i); "
                                 "i = i + 1; end end");
        Dataset t(m_ses);
        t.setFetchBlock(50);
        t.setSelectSql("select * from icdgrup where icdgrupno >= 100000 order by icdgrupno");
        t.open();
        // With a fetch block of 50, open reads only the first 50 rows.
        QCOMPARE(t.rowCount(), 50);
        QVERIFY(t.canFetchMore());
        // Moving to row 730 fetches as far as needed; row 730 holds key 100730.
        QVERIFY(t.moveTo(730));
        QCOMPARE(t.value("ICDGRUPNO").toInt(), 100730);
        // Rows past the target are not all read.
        QVERIFY(t.rowCount() < 1000);
        // locate fetches on until it finds G999, the last row, index 999.
        QVERIFY(t.locate("ICDGRUPAD", "G999"));
        QCOMPARE(t.currentRow(), 999);
        // next past the last row returns false and sets eof.
        QVERIFY(!t.next());
        QVERIFY(t.eof());
    }

    void atomicWorkIsAllOrNothing()
    {
        insertVisit(4001, 1);
        // The visit is committed first, so only the unit's own delete can remove it.
        m_ses.commitRetaining();
        // The null doctor number fails after the delete, and the whole unit is undone: the delete
        // with it, so the row is still there.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::runAtomically(m_ses, [&] {
                                     Query::execute(m_ses, "delete from hastakabul where hastasira=4001");
                                     Query::execute(m_ses, "insert into tdoktor (doktorno) values (null)");
                                 }));
        QCOMPARE(Query::scalar(m_ses, "select count(*) from hastakabul where hastasira=4001").toInt(), 1);
    }

    void schemaMatchesTheColumnTables()
    {
        // One line per column: table, column and type, separated by tabs; empty lines and # lines
        // are skipped.
        QFile f(ORVELTA_TEST_DATA_DIR "/schema_columns.tsv");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QMap<QString, QStringList> expected;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList parts = QString::fromUtf8(line).split('\t');
            // Grouped by table as "COLUMN TYPE", in file order.
            expected[parts[0]] << parts[1] + " " + parts[2];
        }
        // Lists columns of user tables only (no system tables, no views), in column order, with
        // type code, scale, length, subtype and character set.
        Query q(m_ses,
                "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_scale, "
                "f.rdb$character_length, f.rdb$field_sub_type, "
                "(select trim(rdb$character_set_name) from rdb$character_sets where rdb$character_set_id = "
                "f.rdb$character_set_id) "
                "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                "where r.rdb$system_flag = 0 and r.rdb$view_blr is null "
                "order by rf.rdb$relation_name, rf.rdb$field_position");
        q.exec();
        QMap<QString, QStringList> actual;
        while (q.next()) {
            const int type = q.value(2).toInt(), scale = q.value(3).toInt();
            QString t;
            // Maps the engine's type codes to the names the file uses. An integer or bigint with a
            // nonzero scale becomes NUMERIC(-scale): scale -2 gives NUMERIC(2).
            switch (type) {
            case 7: t = "SMALLINT"; break;
            case 8: t = scale ? QString("NUMERIC(%1)").arg(-scale) : "INTEGER"; break;
            case 16: t = scale ? QString("NUMERIC(%1)").arg(-scale) : "BIGINT"; break;
            case 12: t = "DATE"; break;
            case 35: t = "TIMESTAMP"; break;
            case 37:
                t = QString("VARCHAR(%1)").arg(q.value(4).toInt());
                // Every varchar column must use WIN1254.
                QVERIFY2(q.value(6).toString() == "WIN1254", qPrintable(q.value(1).toString() + " is not WIN1254"));
                break;
            case 261:
                t = "BLOB";
                // Every blob must have subtype 0.
                QCOMPARE(q.value(5).toInt(), 0);
                break;
            // Any code not listed shows up as TYPE<code>, so a mismatch names the code.
            default: t = QString("TYPE%1").arg(type);
            }
            actual[q.value(0).toString()] << q.value(1).toString() + " " + t;
        }
        // The same set of tables first, then each table's columns, in order.
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(actual[it.key()], it.value());
        // The database's default character set must be WIN1254 as well.
        QCOMPARE(Query::scalar(m_ses, "select rdb$character_set_name from rdb$database").toString(), "WIN1254");
    }

    // Each row gives a database name, password, expected client text and failure kind.
    void connectionFailuresCarryTheClientText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "/nonexistent/klinik.fdb" << QString() << "No such file"
                                      << "io";
        // A server address where the client cannot get through, so it is a connection failure.
        QTest::newRow("no server") << "127.0.0.1/1:/tmp/x.fdb" << QString("Bir-Parola-123")
                                   << "Unable to complete network request"
                                   << "connection";
        // The wrong-password row exists only when a test server is named.
        if (!TestDatabase::serverName().isEmpty())
            QTest::newRow("wrong password") << TestDatabase::serverName() + ":/tmp/none.fdb"
                                            << "wrong"
                                            << "user name and password are not defined"
                                            << "login";
    }
    void connectionFailuresCarryTheClientText()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        db::Database other;
        db::ConnectParams p = TestDatabase::paramsFor(name);
        // Overrides the password paramsFor supplies; the empty string of the first row is passed
        // through as it is.
        p.password = FETCHED(QString, password);
        try {
            other.connect(p);
            QFAIL("connected");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(FETCHED(QString, text)), qPrintable(e.message()));
            // Each failure answers its own named test and no other.
            QCOMPARE(e.isIoError(), kind == "io");
            QCOMPARE(e.isConnectionLost(), kind == "connection");
            QCOMPARE(e.isLoginRefused(), kind == "login");
        }
        // A failed connect leaves the Database not connected.
        QVERIFY(!other.isConnected());
    }

    // The client's text is read only as far as it goes: a message naming a very
    // long path carries the whole path and nothing after the client's own words.
    void aLongPathIsCarriedWholeInTheMessage()
    {
        // A 5000-character directory name, far too long for the file system.
        const QString path = "/nonexistent/" + QString(5000, QLatin1Char('k')) + "/klinik.fdb";
        db::Database other;
        try {
            other.connect(TestDatabase::paramsFor(path));
            QFAIL("connected");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message().right(200)));
            // Whatever follows the path in the message.
            const QString after = e.message().mid(e.message().indexOf(path) + path.size());
            // Every character after the path is printable or a newline.
            for (QChar ch : after)
                QVERIFY2(ch.isPrint() || ch == QLatin1Char('\n'), qPrintable(after));
            // The message ends with the client's own text.
            QVERIFY2(after.endsWith("File name too long"), qPrintable(after));
        }
    }

    // File names reach the engine as UTF-8, so Turkish letters in a path work,
    // on the embedded engine and on the server.
    void aPathWithTurkishLettersIsCreatedAndOpened_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    void aPathWithTurkishLettersIsCreatedAndOpened()
    {
        QFETCH(QString, where);
        const bool server = where == "server";
        // The server row needs the server from the environment and fails without it.
        if (server)
            QVERIFY2(!TestDatabase::serverName().isEmpty(),
                     "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString dir =
            (server ? TestDatabase::serverDirectory() : m_fixture->directory()) + QStringLiteral("/şube");
        QVERIFY(QDir().mkpath(dir));
        // Rights for others too, so an engine process under another account can create the file
        // there.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther);
        const QString file = dir + QStringLiteral("/klinik_ığüşöç.fdb");
        // Removes a file left by an earlier run, so create does not meet an existing one.
        QFile::remove(file);
        // For the server the name is "host:path"; for the embedded engine it is the path alone.
        const QString name = server ? TestDatabase::serverName() + ":" + file : file;
        {
            // Created and disconnected in its own scope, before the reopen below.
            db::Database d;
            d.createDatabase(TestDatabase::adminParamsFor(name));
            d.disconnect();
        }
        QVERIFY(QFile::exists(file));
        db::Database d;
        db::Transaction tr(d);
        d.connect(TestDatabase::adminParamsFor(name));
        // trimmed, since the character set name can come back padded.
        QCOMPARE(Query::scalar(tr, "select rdb$character_set_name from rdb$database").toString().trimmed(), "WIN1254");
        // The engine's own record of the file name must end in the Turkish name, so the letters
        // arrived intact.
        QVERIFY(Query::scalar(tr, "select mon$database_name from mon$database")
                    .toString()
                    .endsWith(QStringLiteral("klinik_ığüşöç.fdb")));
        // The transaction ends before the database is dropped.
        tr.commit();
        d.dropDatabase();
        QVERIFY(!QFile::exists(file));
    }

    // The refusals callers tell apart, each from a real refusal of the engine.
    void refusalsAreNamed()
    {
        // A fresh database, so key 501 and its lock are free.
        const db::ConnectParams params = m_fixture->fresh();
        db::Database a, b;
        db::Transaction ta(a), tb(b);
        a.connect(params);
        b.connect(params);
        // Returns the DbError f threw; if f throws nothing, it returns an error with an empty
        // message, and the checks below then fail.
        auto refusal = [](const std::function<void()>& f) -> db::DbError {
            try {
                f();
            } catch (const db::DbError& e) {
                return e;
            }
            return db::DbError(QString());
        };
        const db::DbError dup = refusal([&] {
            Query::execute(ta, "insert into tdoktor (doktorno, doktoradi) values (501, 'A')");
            Query::execute(ta, "insert into tdoktor (doktorno, doktoradi) values (501, 'B')");
        });
        QVERIFY2(dup.isUniqueViolation(), qPrintable(dup.message()));
        QVERIFY(!dup.isLockTimeout() && !dup.isUpdateConflict());
        // Commits the first 501 with the transaction kept open, so b can see it and update it.
        ta.commitRetaining();

        // b holds the row; a waits its lock time-out and is refused, as the
        // engine refuses a row changed by another transaction.
        Query::execute(tb, "update tdoktor set doktoradi = 'B' where doktorno = 501");
        QElapsedTimer waited;
        waited.start();
        const db::DbError held =
            refusal([&] { Query::execute(ta, "update tdoktor set doktoradi = 'C' where doktorno = 501"); });
        QVERIFY2(held.isUpdateConflict() && held.isDeadlock(), qPrintable(held.message()));
        QVERIFY(!held.isUniqueViolation() && !held.isTransliteration());
        // Waited at least the lock time-out less one second: with a time-out of 5, at least 4000
        // ms.
        QVERIFY(waited.elapsed() >= qint64(db::kLockTimeoutSeconds - 1) * 1000);
        // Releases b's lock for the rest of the test.
        tb.commitRetaining();

        const db::DbError text = refusal([&] {
            Query::scalar(ta, "select cast(_utf8 x'CEA9' as varchar(5) character set win1254) from rdb$database"); // Ω
        });
        QVERIFY2(text.isTransliteration(), qPrintable(text.message()));
        QVERIFY(!text.isUniqueViolation() && !text.isLockTimeout() && !text.isDeadlock());

        const db::DbError tooLong = refusal([&] {
            // 500 characters exceed doktoradi's width.
            Query::execute(ta, "update tdoktor set doktoradi = :a where doktorno = 501", {{"a", QString(500, u'A')}});
        });
        QVERIFY2(tooLong.isValueTooLarge(), qPrintable(tooLong.message()));
        QVERIFY(!tooLong.isConnectionLost() && !tooLong.isLoginRefused() && !tooLong.isForeignKeyViolation());
        // Each earlier refusal must also answer false to the too-large test.
        QVERIFY(!dup.isValueTooLarge() && !held.isValueTooLarge());
    }

    // The connection goes while a row is being edited and another one is
    // typed: both stay, the next post connects again by itself and stores them.
    void typedRowsSurviveALostConnection()
    {
        const db::ConnectParams params = m_fixture->fresh();
        db::Database a;
        db::Transaction tr(a);
        a.connect(params);
        int connections = 0;
        // Connected only after the first connect, so the counter counts reconnects only.
        connect(&a, &db::Database::connected, this, [&] { ++connections; });
        Dataset ds(tr);
        ds.setSelectSql("select * from tservis where servisno > 7000 order by servisno");
        ds.setInsertSql("insert into tservis (servisno, servisadi) values (:SERVISNO, :SERVISADI)");
        ds.setUpdateSql("update tservis set servisadi = :SERVISADI where servisno = :OLD_SERVISNO");
        // Prepared now, before the loss, and used again at the end.
        Query named(tr, "select servisadi from tservis where servisno = :n");
        ds.open();
        ds.append();
        ds.setValue("SERVISNO", 7001);
        ds.setValue("SERVISADI", QStringLiteral("DAHİLİYE"));
        // 7001 is stored; 7002 is only typed when the connection goes.
        QVERIFY(ds.post());
        ds.append();
        ds.setValue("SERVISNO", 7002);
        ds.setValue("SERVISADI", QStringLiteral("GÖZ"));

        cutConnection(tr, params);
        try {
            ds.post();
            QFAIL("posted on a connection that is gone");
        } catch (const db::DbError& e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        // The layer marks the Database lost and not connected.
        QVERIFY(a.isLost() && !a.isConnected());
        // Everything read and typed is still there, in the state it was in.
        QCOMPARE(ds.state(), Dataset::Insert);
        // Two rows: the stored 7001 and the appended 7002.
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(ds.valueAt(0, ds.fieldIndex("SERVISADI")).toString(), QStringLiteral("DAHİLİYE"));
        QCOMPARE(ds.value("SERVISADI").toString(), QStringLiteral("GÖZ"));

        // This post reconnects and stores 7002; the connected signal fires once.
        QVERIFY(ds.post()); // connects again
        QVERIFY(a.isConnected() && !a.isLost());
        QCOMPARE(connections, 1);
        // Read on a separate connection, so 7002 was committed, not just written.
        QCOMPARE(storedValue(params, "select servisadi from tservis where servisno = 7002").toString(),
                 QStringLiteral("GÖZ"));

        // An edited row, cut off again: the update goes through after the reconnect.
        QVERIFY(ds.first());
        ds.setValue("SERVISADI", QStringLiteral("İÇ HASTALIKLARI"));
        cutConnection(tr, params);
        // The update fails with the connection gone, and the row stays in Edit.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ds.post());
        QCOMPARE(ds.state(), Dataset::Edit);
        // The retry reconnects and stores the edited name.
        QVERIFY(ds.post());
        QCOMPARE(storedValue(params, "select servisadi from tservis where servisno = 7001").toString(),
                 QStringLiteral("İÇ HASTALIKLARI"));
        // A statement prepared before the loss is prepared again on its next use.
        named.setParam("n", 7002);
        named.exec();
        QVERIFY(named.next());
        QCOMPARE(named.value(0).toString(), QStringLiteral("GÖZ"));
        // Two rows on the server, read after the reconnect.
        ds.reopen();
        QCOMPARE(ds.rowCount(), 2);
    }

    // A unit of work cut off half-way stores nothing, also when the code in it
    // swallows the failure and goes on: it never goes on in a new transaction.
    void aUnitCutOffHalfWayStoresNothing()
    {
        const db::ConnectParams params = m_fixture->fresh();
        db::Database a;
        db::Transaction tr(a);
        a.connect(params);
        // Inserts servisno 7000 + no, so every row is counted by the > 7000 checks.
        auto insert = [&](int no) {
            Query::execute(tr, "insert into tservis (servisno, servisadi) values (:n, 'X')", {{"n", 7000 + no}});
        };
        // Insert 1 happens, the cut follows, insert 2 fails and the unit throws; row 1 was in the
        // lost transaction, so the count is 0.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::runAtomically(tr, [&] {
                                     insert(1);
                                     cutConnection(tr, params);
                                     insert(2);
                                 }));
        const auto count = [&] {
            return storedValue(params, "select count(*) from tservis where servisno > 7000").toInt();
        };
        QCOMPARE(count(), 0);

        bool swallowed = false;
        try {
            db::runAtomically(tr, [&] {
                insert(3);
                cutConnection(tr, params);
                try {
                    // This failure is caught inside the unit.
                    insert(4);
                } catch (const db::DbError&) {
                    swallowed = true;
                }
                insert(5); // refused: the transaction holding 3 is gone
            });
            // Reached only if the unit went on after the loss without an error.
            QFAIL("a half-done unit went on after the connection was lost");
        } catch (const db::DbError& e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        // Shows the inner catch ran, so the error the unit threw came from insert 5.
        QVERIFY(swallowed);
        QCOMPARE(count(), 0);

        // Writes outside a unit, not yet committed, when the connection goes:
        // the commit that follows says so rather than reporting success.
        insert(6);
        cutConnection(tr, params);
        // The first call after the cut fails.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Query::scalar(tr, "select count(*) from tservis where servisno > 7000"));
        // The commit fails too instead of reporting success, and row 6 is lost.
        QVERIFY_THROWS_EXCEPTION(db::DbError, tr.commitRetaining());
        QCOMPARE(count(), 0);

        // Nothing is stuck afterwards: the next unit connects again and commits.
        db::runAtomically(tr, [&] { insert(7); });
        QCOMPARE(count(), 1);
    }

    void disconnectClosesDatasets()
    {
        db::Database other;
        db::Transaction tr(other);
        other.connect(m_fixture->fresh());
        Dataset t(tr);
        t.setSelectSql("select * from tkullanici");
        t.open();
        QVERIFY(t.isOpen());
        other.disconnect();
        // Disconnecting the Database closes every dataset open on it.
        QVERIFY(!t.isOpen());
        // connect() without arguments reconnects with the last parameters.
        other.connect();
        t.open(); // prepared again on the new connection
        // tkullanici already has rows in a fresh database.
        QVERIFY(!t.isEmpty());
    }

    void anotherWorkstationsCommitShowsOnReload()
    {
        const QString server = TestDatabase::serverName();
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString name = server + ":" + TestDatabase::serverDirectory() + "/twoclients.fdb";
        // Removes a file left by an earlier run before the database is created.
        QFile::remove(TestDatabase::serverDirectory() + "/twoclients.fdb");
        dbcreate::createClinicDatabase(TestDatabase::adminParamsFor(name), false);

        db::Database a, b;
        db::Transaction sesA(a), sesB(b);
        // Two Database objects on one server database, as two workstations.
        a.connect(TestDatabase::paramsFor(name));
        b.connect(TestDatabase::paramsFor(name));
        Dataset listB(sesB);
        listB.setSelectSql("select * from tservis order by servisno");
        listB.open();
        // Opened before A's insert, so B must reopen to see it.
        QVERIFY(listB.isEmpty());

        Dataset editA(sesA);
        editA.setSelectSql("select * from tservis");
        editA.setInsertSql("insert into tservis (servisno, servisadi) values (:SERVISNO, :SERVISADI)");
        editA.open();
        editA.append();
        editA.setValue("SERVISNO", 1);
        editA.setValue("SERVISADI", QStringLiteral("GÖĞÜS HASTALIKLARI"));
        editA.post(); // committed retaining: visible to others, transaction still open

        listB.reopen();
        // B sees A's row after reopen, without A ending its transaction.
        QCOMPARE(listB.rowCount(), 1);
        QCOMPARE(listB.value("SERVISADI").toString(), QStringLiteral("GÖĞÜS HASTALIKLARI"));
        // Both workstations disconnect, then an admin connection drops the database.
        b.disconnect();
        a.disconnect();
        db::Database owner;
        owner.connect(TestDatabase::adminParamsFor(name));
        owner.dropDatabase();
    }

    // Names sort by the Turkish alphabet and change case the Turkish way, while
    // an equal sign still tells AYDIN from Aydın and I from İ.
    void namesFollowTheTurkishAlphabetAndCase()
    {
        // Provinces of the reference data, which byte order put as AYDIN, AĞRI,
        // BURSA, BİLECİK, ... with Ç, İ and Ş after Z.
        const QStringList order = {"ADANA", "AĞRI",      "AYDIN",      "BİLECİK",  "BURSA",  "ÇORUM",    "IĞDIR",
                                   "İZMİR", "KIRIKKALE", "KIRKLARELİ", "KIRŞEHİR", "KİLİS",  "ORDU",     "OSMANİYE",
                                   "SİVAS", "ŞANLIURFA", "ŞIRNAK",     "UŞAK",     "YOZGAT", "ZONGULDAK"};
        QStringList marks;
        QVariantHash params;
        // Builds :p0 to :p19 and binds each value by name, so the hash's arbitrary order does not
        // matter.
        for (int i = 0; i < order.size(); ++i) {
            marks << QString(":p%1").arg(i);
            params.insert(QString("p%1").arg(i), order[i]);
        }
        Query q(m_ses, "select ilad from til where ilad in (" + marks.join(',') + ") order by ilad");
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        QStringList got;
        while (q.next())
            got << q.value(0).toString();
        // order by ilad must give the Turkish order listed.
        QCOMPARE(got, order);

        Query::execute(m_ses, "insert into lhasta (hastano, hsoyad, had) values (9001, :s, :a)",
                       {{"s", QStringLiteral("iıüşçöğ")}, {"a", QStringLiteral("Aydın")}});
        // Turkish upper-casing: i becomes İ and ı becomes I.
        QCOMPARE(Query::scalar(m_ses, "select upper(hsoyad) from lhasta where hastano = 9001").toString(),
                 QStringLiteral("İIÜŞÇÖĞ"));
        // Lower-casing the upper form gives back the original, dotted and dotless i kept apart.
        QCOMPARE(Query::scalar(m_ses, "select lower(upper(hsoyad)) from lhasta where hastano = 9001").toString(),
                 QStringLiteral("iıüşçöğ"));
        // Equality stays exact, for bound values and literals alike.
        for (const QString& other : {QStringLiteral("İIÜŞÇÖĞ"), QStringLiteral("IIÜŞÇÖĞ"), QStringLiteral("iiüşçöğ")})
            QCOMPARE(Query::scalar(m_ses, "select count(*) from lhasta where hsoyad = :s", {{"s", other}}).toInt(), 0);
        QCOMPARE(
            Query::scalar(m_ses, "select count(*) from lhasta where hsoyad = :s", {{"s", QStringLiteral("iıüşçöğ")}})
                .toInt(),
            1);
        // 'AYDIN' must not match the stored 'Aydın'.
        QCOMPARE(Query::scalar(m_ses, "select count(*) from lhasta where had = 'AYDIN'").toInt(), 0);
        // til's stored AYDIN must not match 'Aydın' either.
        QCOMPARE(Query::scalar(m_ses, "select count(*) from til where ilad = 'Aydın'").toInt(), 0);
        // Undoes row 9001 together with any other uncommitted work of m_ses, keeping the
        // transaction open.
        m_ses.rollbackRetaining();
    }

    // The Turkish collation is on the names and texts lists sort or search by;
    // keys and codes keep exact byte order.
    void theTurkishCollationIsOnNamesNotOnKeys()
    {
        // Uses a column's own collation if set, otherwise its domain's, and lists every column
        // under PXW_TURK.
        Query q(m_ses, "select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) "
                       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                       "join rdb$collations c on c.rdb$character_set_id = f.rdb$character_set_id "
                       " and c.rdb$collation_id = coalesce(rf.rdb$collation_id, f.rdb$collation_id) "
                       "where c.rdb$collation_name = 'PXW_TURK' order by 1");
        q.exec();
        QStringList got;
        while (q.next())
            got << q.value(0).toString();
        QStringList expected = {"EPIKRIZGRUP.EACIKLAMA",
                                "HASTAKABUL.HAD",
                                "HASTAKABUL.HANAADI",
                                "HASTAKABUL.HBABAADI",
                                "HASTAKABUL.HSOYAD",
                                "ICDGRUP.ICDGRUPAD",
                                "ICDKOD.ICDKODACIKLAMA",
                                "ILACLISTE.ILACADI",
                                "LHASTA.HAD",
                                "LHASTA.HANAADI",
                                "LHASTA.HBABAADI",
                                "LHASTA.HSOYAD",
                                "LHIZMET.HIZMETADI",
                                "RANDEVU.AD",
                                "RANDEVU.SOYAD",
                                "RANDEVUDURUM.DURUMADI",
                                "TDOKTOR.DOKTORADI",
                                "TIL.ILAD",
                                "TILCE.ILCEAD",
                                "TKULLANICI.KULADSOY",
                                "TKURUM.KURUMADI",
                                "TSERVIS.SERVISADI",
                                "TTABURCUDURUM.DURUMADI"};
        // Sorted to match the query's order by 1.
        expected.sort();
        QCOMPARE(got, expected);
    }

    // A dataset that swaps between two select texts keeps both prepared: the
    // server sees the same statement again, not a new one each time.
    void aDatasetKeepsItsLastTwoSelectsPrepared()
    {
        const QString a = "select hastano from lhasta where hastano = :deger";
        const QString b = "select hastano from lhasta where htckimlik = :deger";
        // Finds the newest statement of this connection whose text starts with the given one, with
        // :deger written as ?, the text the server sees.
        auto statementId = [&](const QString& text) {
            // A new transaction each call, so the monitoring data is read fresh.
            db::Transaction mon(m_db);
            const QVariant id = Query::scalar(
                mon,
                "select max(mon$statement_id) from mon$statements where mon$attachment_id = current_connection "
                "and mon$sql_text starting with :t",
                {{"t", QString(text).replace(":deger", "?")}});
            mon.commit();
            return id.toLongLong();
        };
        Dataset ds(m_ses);
        // Opens both texts once so that each is prepared.
        for (const QString& text : {a, b}) {
            ds.setSelectSql(text);
            ds.setParam("deger", "1");
            ds.open();
        }
        const qint64 idA = statementId(a), idB = statementId(b);
        // Two different statements, both present.
        QVERIFY(idA > 0 && idB > 0 && idA != idB);
        // Three rounds of switching between a and b.
        for (int round = 0; round < 3; ++round) {
            for (const QString& text : {a, b}) {
                ds.setSelectSql(text);
                ds.setParam("deger", "1");
                ds.open();
                QVERIFY(ds.fieldIndex("HASTANO") == 0);
            }
        }
        // The ids are unchanged, so no new statement was prepared.
        QCOMPARE(statementId(a), idA);
        QCOMPARE(statementId(b), idB);
        // A third text takes the place of the older one.
        ds.setSelectSql("select hastano, had from lhasta where hastano = :deger");
        ds.open();
        // The third text has its own two columns.
        QCOMPARE(ds.fieldCount(), 2);
        ds.setSelectSql(b);
        ds.open();
        QCOMPARE(ds.fieldCount(), 1);
        // b, used last, comes back with its old statement id.
        QCOMPARE(statementId(b), idB);
    }
};

// Runs the tests without a GUI application; the moc include is needed because Q_OBJECT is in a
// .cpp file.
QTEST_GUILESS_MAIN(TestDb)
#include "test_db.moc"
