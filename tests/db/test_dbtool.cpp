// The database tool as an administrator runs it.
#include "src/platform/db/database.h"
#include "tests/support/fetched.h"
#include "src/platform/db/query.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/programaccount.h"
#include "src/core/accountfile.h"
#include "tests/support/testdatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

class TestDbTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The tool as the administrator runs it: on the test server with SYSDBA's
    // password in the environment, the engine's own convention.
    static QProcess* run(const QStringList& args, bool admin = true)
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ISC_USER");
        env.remove("ISC_PASSWORD");
        if (admin)
            env.insert("ISC_PASSWORD", qEnvironmentVariable("ORVELTA_TEST_ADMIN_PASSWORD"));
        p->setProcessEnvironment(env);
        p->start(ORVELTA_DB_TOOL, args);
        p->waitForFinished(120000);
        return p;
    }

private slots:
    void demoDatabaseHoldsAClinic()
    {
        const QString path = m_dir.filePath("demo.fdb");
        std::unique_ptr<QProcess> p(run({"create", path, "--demo"}));
        QCOMPARE(p->exitCode(), 0);

        db::Database d;
        db::Transaction tr(d);
        d.connect(TestDatabase::paramsFor(path));
        auto count = [&](const QString& sql) { return db::Query::scalar(tr, sql).toInt(); };
        QCOMPARE(count("select count(*) from til where ulke is distinct from '1'"), 81);
        QVERIFY(count("select count(*) from tilce") >= 39 + 25 + 30);
        QCOMPARE(count("select count(*) from tservis where servisadi in ('DİŞ', 'ACİL')"), 2);
        QVERIFY(count("select count(*) from lhizmet") >= 90);
        QVERIFY(count("select count(*) from icdkod") >= 200);
        QVERIFY(count("select count(*) from ilacliste") >= 200);
        QVERIFY(count("select count(*) from hastakabuldetay") > 0);
        QVERIFY(count("select count(*) from randevu") > 0);
        QCOMPARE(count("select count(*) from tkullanici where kuladi='admin' and kulsifre='admin' and aktif='1'"), 1);
        QCOMPARE(count("select count(*) from firma"), 1);
        // The patient counter stands at the highest patient number given out.
        QCOMPARE(count("select hastanosira from evraksira"), count("select max(hastano) from lhasta"));
        // Every generator is past the keys already in use.
        QVERIFY(count("select gen_id(hdetaynosay, 0) from rdb$database")
                >= count("select max(hdetayno) from hastakabuldetay"));
        QVERIFY(count("select gen_id(hizmetturnosay, 0) from rdb$database")
                >= count("select max(turno) from hizmettur"));
        QVERIFY(count("select gen_id(randevudurumnosay, 0) from rdb$database")
                >= count("select max(durumno) from randevudurum"));
    }

    // The program's own user reads and writes rows, runs procedures and moves
    // generators; it cannot change the schema or manage users. On the embedded
    // engine the name is not checked against a password, but the rights are.
    void programUserHasOnlyTheProgramsRights_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("select") << "select count(*) from tkullanici" << true;
        QTest::newRow("insert") << "insert into tservis (servisno, servisadi) values (990, 'DENEME')" << true;
        QTest::newRow("update") << "update tkullanici set kuladsoy = 'X' where kulno = 1" << true;
        QTest::newRow("delete") << "delete from tilce where ilcekod = 123 and ilkod = 41" << true;
        QTest::newRow("generator") << "select gen_id(hdetaynosay, 1) from rdb$database" << true;
        QTest::newRow("drop table") << "drop table kullanicihak" << false;
        QTest::newRow("alter table") << "alter table tkullanici add ekalan integer" << false;
        QTest::newRow("drop procedure") << "drop procedure onlineprotokolyaz" << false;
        QTest::newRow("grant") << "grant all on tkullanici to user BASKASI" << false;
        QTest::newRow("create user") << "create user BASKASI password 'x'" << false;
    }
    void programUserHasOnlyTheProgramsRights()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        const QString path = m_dir.filePath("rights.fdb");
        if (!QFile::exists(path)) {
            std::unique_ptr<QProcess> p(run({"create", path}));
            QCOMPARE(p->exitCode(), 0);
        }
        const db::ConnectParams params = TestDatabase::paramsFor(path);
        QCOMPARE(params.user, QString::fromLatin1(db::kProgramDatabaseUser));
        db::Database d;
        db::Transaction tr(d);
        d.connect(params);
        bool ran = true;
        QString why;
        try {
            db::Query::executeRaw(tr, sql);
            tr.commit();
        } catch (const db::DbError& e) {
            ran = false;
            why = e.message();
            tr.rollback();
        }
        QVERIFY2(ran == allowed, qPrintable(why));
        if (!allowed) // refused for want of rights, not for a mistake in the statement
            QVERIFY2(why.contains("no permission") || why.contains("privilege") || why.contains("not allowed")
                         || why.contains("unsuccessful metadata"),
                     qPrintable(why));
    }

    void existingFileIsNeverOverwritten()
    {
        const QString path = m_dir.filePath("existing.fdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database, but somebody's file");
        f.close();
        std::unique_ptr<QProcess> p(run({"create", path}));
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(p->readAllStandardError().contains(path.toUtf8()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database, but somebody's file"));
    }

    void failuresEndWithAMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing directory") << QStringList{"create", "/nonexistent/dir/x.fdb"} << 1 << "No such file";
        QTest::newRow("unwritable directory") << QStringList{"create", "/proc/x.fdb"} << 1 << "oluşturulamadı";
        QTest::newRow("unreachable server")
            << QStringList{"create", "127.0.0.1/1:/tmp/x.fdb"} << 1 << "Unable to complete network request";
        QTest::newRow("no path") << QStringList{"create"} << 2 << "Kullanım";
        QTest::newRow("unknown command") << QStringList{"drop", "x.fdb"} << 2 << "Kullanım";
    }
    void failuresEndWithAMessage()
    {
        QFETCH(QStringList, args);
        std::unique_ptr<QProcess> p(run(args));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), FETCHED(int, exitCode));
        const QString err = QString::fromUtf8(p->readAllStandardError());
        QVERIFY2(err.contains(FETCHED(QString, text)), qPrintable(err));
    }

    // A disk that fills up while the database is made: simulated by a file size
    // limit on the tool, with a lock directory of its own so the limit touches
    // no other process. The tool ends with a message and exit 1, leaves no file,
    // and a second try with room succeeds.
    void aFullDiskLeavesNoFile_data()
    {
        QTest::addColumn<int>("limitKb");
        QTest::newRow("full early") << 1500;
        QTest::newRow("full later") << 3000;
    }
    void aFullDiskLeavesNoFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("dolu.fdb"));
        QTemporaryDir lockDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", lockDir.path());
        QProcess p;
        p.setProcessEnvironment(env);
        const rlim_t limit = rlim_t(FETCHED(int, limitKb)) * 1024;
        p.setChildProcessModifier([limit] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
        });
        p.start(ORVELTA_DB_TOOL, {"create", path});
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("oluşturulamadı") && err.contains("Ayrıntı"), qPrintable(err));
        QVERIFY(!QFile::exists(path));
        std::unique_ptr<QProcess> again(run({"create", path}));
        QCOMPARE(again->exitCode(), 0);
        QVERIFY(QFile::remove(path));
    }

    // On the server, create makes the program's user with the given password
    // and writes it to the owner-only password file; SYSDBA's password comes
    // from the environment only.
    void serverDatabaseIsCreatedWithTheProgramsAccount()
    {
        const QString server = TestDatabase::serverName();
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString file = TestDatabase::serverDirectory() + "/tool.fdb";
        const QString name = server + ":" + file;
        const QString password = qEnvironmentVariable("ORVELTA_TEST_PASSWORD");
        QFile::remove(file);
        QTemporaryDir settings;
        const core::AccountFile account(settings.path());

        std::unique_ptr<QProcess> noAdmin(run({"create", name, "--settings", settings.path()}, false));
        QCOMPARE(noAdmin->exitCode(), 2);
        QVERIFY(QString::fromUtf8(noAdmin->readAllStandardError()).contains("ISC_PASSWORD"));
        QVERIFY(!QFile::exists(file));

        std::unique_ptr<QProcess> p(run({"create", name, "--password", password, "--settings", settings.path()}));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFileInfo(account.filePath()).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(account.read().password, password);
        db::Database d;
        d.connect(db::programParams(name, password));
        d.disconnect();

        // A second time the file is there: refused by the server, file untouched.
        const auto digest = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                               : QByteArray();
        };
        const QByteArray before = digest();
        QVERIFY(!before.isEmpty());
        std::unique_ptr<QProcess> again(run({"create", name, "--settings", settings.path()}));
        QCOMPARE(again->exitCode(), 1);
        QCOMPARE(digest(), before);
        QCOMPARE(account.read().password, password);
        QFile::remove(file);
    }

    // hesap: a new password for the program's user (the old one stops
    // working), or only the file on another workstation, after the server
    // has accepted the password.
    void hesapSetsThePasswordOrWritesTheFile()
    {
        const QString server = TestDatabase::serverName();
        QVERIFY2(!server.isEmpty(), "ORVELTA_TEST_SERVER is not set: run the tests through test.sh");
        const QString file = TestDatabase::serverDirectory() + "/hesap-tool.fdb";
        const QString name = server + ":" + file;
        const QString original = qEnvironmentVariable("ORVELTA_TEST_PASSWORD");
        QFile::remove(file);
        QTemporaryDir first;
        QTemporaryDir second;
        std::unique_ptr<QProcess> made(run({"create", name, "--password", original, "--settings", first.path()}));
        QCOMPARE(made->exitCode(), 0);

        std::unique_ptr<QProcess> renewed(run({"hesap", name, "--settings", first.path()}));
        QVERIFY2(renewed->exitCode() == 0, renewed->readAllStandardError().constData());
        const QString fresh = core::AccountFile(first.path()).read().password;
        QVERIFY(!fresh.isEmpty() && fresh != original);
        bool oldRefused = false;
        try {
            db::Database d;
            d.connect(db::programParams(name, original));
        } catch (const db::DbError& e) {
            oldRefused = e.isLoginRefused();
        }
        // Put the suite's password back before anything can fail.
        std::unique_ptr<QProcess> back(run({"hesap", name, "--password", original, "--settings", first.path()}));
        QCOMPARE(back->exitCode(), 0);
        QVERIFY(oldRefused);

        // Another workstation: a wrong password is refused and no file is written.
        std::unique_ptr<QProcess> wrong(
            run({"hesap", name, "--file-only", "--password", "Yanlis-Parola-99", "--settings", second.path()}, false));
        QCOMPARE(wrong->exitCode(), 1);
        QVERIFY(!QFile::exists(core::AccountFile(second.path()).filePath()));
        std::unique_ptr<QProcess> right(
            run({"hesap", name, "--file-only", "--password", original, "--settings", second.path()}, false));
        QVERIFY2(right->exitCode() == 0, right->readAllStandardError().constData());
        QCOMPARE(core::AccountFile(second.path()).read().password, original);

        // A password that could break out of the statement is never sent.
        std::unique_ptr<QProcess> quote(
            run({"hesap", name, "--password", "abc'defghijklm", "--settings", second.path()}));
        QCOMPARE(quote->exitCode(), 2);
        QFile::remove(file);
    }
};

QTEST_GUILESS_MAIN(TestDbTool)
#include "test_dbtool.moc"
