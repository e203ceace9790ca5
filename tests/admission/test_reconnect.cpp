// The admission screen while its database server goes away and comes back:
// the typed visit stays on the screen, nothing is half-stored, and the save
// after the server is back goes through once. The test runs a Firebird server
// of its own (the steps of scripts/testserver.sh, on another port) so that it
// can stop and start it without disturbing the shared test server.
#include "tests/admission/reception.h"
#include "tests/support/builders.h"
#include "tests/support/testdatabase.h"
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/screenregistry.h"
#include "tools/dbcreate/dbcreate.h"
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A private server: started and stopped by the shell functions the test suite
// uses for its shared one.
class OwnServer {
public:
    explicit OwnServer(int port) : m_port(port) {}
    ~OwnServer() { run(QStringLiteral("orvelta_server_stop")); }
    bool start() { return run(QStringLiteral("orvelta_server_start")); }
    bool stop() { return run(QStringLiteral("orvelta_server_stop")); }
    QString databaseName(const QString& file) const
    {
        return QStringLiteral("127.0.0.1/%1:%2/data/%3").arg(m_port).arg(m_dir.path(), file);
    }

private:
    bool run(const QString& function)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVELTA_TEST_PORT"), QString::number(m_port));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString script = QStringLiteral(ORVELTA_SOURCE_DIR "/scripts/testserver.sh");
        p.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("source \"$1\" && %1 \"$2\"").arg(function),
                 QStringLiteral("bash"), script, m_dir.path()});
        // The functions wait about ten seconds at most themselves.
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    int m_port;
    QTemporaryDir m_dir;
};

// Beside the shared test server's port, so that parallel test runs keep apart.
int ownPort()
{
    const QString shared = TestDatabase::serverName();
    const int port = shared.section(QLatin1Char('/'), 1).toInt();
    return (port > 0 ? port : 3055) + 1000;
}

struct Reception : AdmissionScreens {
    using AdmissionScreens::AdmissionScreens;
    admission::FhastaLogic& logic() { return fhasta->logic(); }
    QString shown(const char* field) const
    {
        auto* edit = qobject_cast<QLineEdit*>(fhasta->editor(QString::fromLatin1(field)));
        return edit ? edit->text() : QString();
    }
};

// What the database holds, read through a connection of its own.
QVariant stored(const QString& databaseName, const QString& sql, const QVariantHash& params = {})
{
    db::Database other;
    db::Transaction tr(other);
    other.connect(TestDatabase::paramsFor(databaseName));
    return db::Query::scalar(tr, sql, params);
}

} // namespace

class TestReconnect : public QObject {
    Q_OBJECT

private slots:
    void saveGoesThroughOnceAfterTheServerIsBack()
    {
        OwnServer server(ownPort());
        QVERIFY2(server.start(), "the private Firebird server did not start");
        const QString name = server.databaseName(QStringLiteral("clinic.fdb"));
        dbcreate::createClinicDatabase(TestDatabase::adminParamsFor(name), true);
        // The clinic, doctor and service of the visit, there before the workstation signs in.
        build::Catalogue cat;
        {
            db::Database d;
            db::Transaction tr(d);
            d.connect(TestDatabase::paramsFor(name));
            cat = build::catalogue(tr);
            tr.commit();
        }

        Reception r(name);
        r.session.dbase.setReconnectPolicy({.attempts = 2, .pauseMs = 100, .connectTimeoutSeconds = 2});
        r.fhasta->show();
        r.set(Clinic::validVisit(cat.clinic, cat.doctor));
        r.set({{"HSOYAD", QStringLiteral("KOPUKBAĞ")}, {"HADRES", QStringLiteral("ÇARŞI SK. 3")}});
        QVERIFY(r.logic().thizmet.locate("HIZMETKOD", cat.service));
        const QString count =
            QStringLiteral("select count(*) from hastakabul where hsoyad = '%1'").arg(QStringLiteral("KOPUKBAĞ"));

        QVERIFY(server.stop());
        // Picking the service saves the visit first; then the save button,
        // which also tries to connect again while the server is still away.
        r.msg.clear();
        QVERIFY(!r.logic().addLine());
        r.fhasta->kayitButton()->click();
        QVERIFY2(r.msg.shown().size() == 2, qPrintable(r.msg.texts().join(QLatin1Char('|'))));
        for (const ui::Message& m : r.msg.shown()) {
            QVERIFY2(m.text == ui::connectionLostText(), qPrintable(m.text + " / " + m.detail));
            QVERIFY2(!m.detail.isEmpty(), "the client's own text goes under the message");
        }
        // The screen still holds everything typed, the numbers it took given back.
        QCOMPARE(r.logic().thastakabul.state(), db::Dataset::Insert);
        QCOMPARE(r.shown("HSOYAD"), QStringLiteral("KOPUKBAĞ"));
        QCOMPARE(r.shown("HADRES"), QStringLiteral("ÇARŞI SK. 3"));
        QVERIFY(r.logic().visit("HASTASIRA").isNull());
        QVERIFY(r.logic().visit("HASTANO").isNull());

        QVERIFY(server.start());
        QCOMPARE(stored(name, count).toInt(), 0); // nothing half-stored
        r.msg.clear();
        QVERIFY2(r.logic().addLine(), qPrintable(r.msg.texts().join('|')));
        QVERIFY2(r.msg.isEmpty(), qPrintable(r.msg.texts().join('|')));

        const QVariantHash visit{{QStringLiteral("s"), r.logic().visit("HASTASIRA")}};
        QCOMPARE(stored(name, count).toInt(), 1);
        QCOMPARE(stored(name, "select count(*) from hastakabuldetay where hastasira = :s", visit).toInt(), 1);
        QCOMPARE(stored(name, "select count(*) from lhasta where hastano = :n",
                        {{QStringLiteral("n"), r.logic().visit("HASTANO")}})
                     .toInt(),
                 1);
        // The visit's total was written on the new connection, stamped with the user.
        QCOMPARE(stored(name, "select degkuladi from hastakabul where hastasira = :s", visit).toString().trimmed(),
                 r.session.kuladi());

        // The check for a row changed elsewhere still holds on the new connection.
        {
            db::Database other;
            db::Transaction tr(other);
            other.connect(TestDatabase::paramsFor(name));
            db::Query::execute(tr, "update hastakabul set hadres = 'BAŞKA' where hastasira = :s", visit);
            tr.commit();
        }
        r.msg.clear();
        r.msg.answerNext(ui::MessageAnswer::Cancel); // keep what is typed
        r.logic().thastakabul.setValue("HADRES", QStringLiteral("YENİ ADRES"));
        QVERIFY(!r.logic().kaydet());
        QVERIFY2(r.msg.texts().join('|').contains(QStringLiteral("başka bir iş istasyonunda değiştirilmiş")),
                 qPrintable(r.msg.texts().join('|')));
        QCOMPARE(stored(name, "select hadres from hastakabul where hastasira = :s", visit).toString().trimmed(),
                 QStringLiteral("BAŞKA"));
    }
};

QTEST_MAIN(TestReconnect)
#include "test_reconnect.moc"
