// The online protocol service against a local HTTPS test service on 127.0.0.1
// whose certificate is made for the test and trusted through the settings:
// the exact requests of the three operations, the answers read back, the
// failures that reach the caller; the request function on a real database;
// the list and cancel screen under the offscreen platform.
#include "tests/onlineprotocol/soaptestservice.h"
#include "tests/support/testdatabase.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/onlineprotocol/screens/fonlineprotokol.h"
#include "src/onlineprotocol/service1soap.h"
#include "src/platform/soap/soaperror.h"
#include "src/platform/soap/soaptransport.h"
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include "src/platform/ui/messageservice.h"

#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <memory>

using namespace onlineprotocol;
using soap::SoapError;

namespace {

// The same namespace goes into the client's settings and, in initTestCase, into the test service.
// flatten() writes it as "ns:", so every expected path below reads "ns:Operation/ns:Field".
const QString kNs = QStringLiteral("http://test.orvelta/onlineprotokol/");

// values is taken by copy, so inserting NS never changes the caller's hash. The NS entry is set
// last and so overrides any NS a caller passes. The file name is resolved inside the directory of
// recorded replies given by the compile-time macro.
QByteArray reply(const QString& name, QHash<QString, QString> values = {})
{
    values.insert(QStringLiteral("NS"), kNs);
    return SoapTestService::recorded(QStringLiteral(ORVELTA_SOAP_REPLIES_DIR "/") + name, values);
}

// The password holds '&', '<', '>' and a non-ASCII letter. The expected request lines compare the
// same text after flatten() parses the body, so it must arrive intact through XML escaping and
// UTF-8 encoding.
kullanici credentials()
{
    kullanici k;
    k.Kullanici_Adi = QStringLiteral("tesis.kullanici");
    k.Kullanici_Sifre = QStringLiteral("Şifre&<1>");
    return k;
}

// The lines every request's envelope starts with for the credentials parameter.
QStringList credentialLines(const QString& op, const QString& param)
{
    // Builds the three credential leaves in the order the client writes them: user name, password,
    // then an Erisim_Kodu that no test sets, so it must come from the client itself. `param`
    // differs by operation: Protokol_Sil uses Kullanici_Bilgileri, while the other two use
    // Kullanici_Bilgisi.
    const QString p = QStringLiteral("/soap:Envelope/soap:Body/ns:%1/ns:%2/ns:").arg(op, param);
    return {p + "Kullanici_Adi = tesis.kullanici", p + "Kullanici_Sifre = Şifre&<1>",
            p + "Erisim_Kodu = 9E3A51B7F24D86C0E1A973B5D08F46C2"};
}

// A visit of our own for the request: visit 9001 of patient 1, doctor 401 of
// clinic 4 (KLINIKKOD 1500) unless told otherwise.
struct Visit {
    // Becomes HASTASIRA and is also the value the requests carry as Otomasyon_Kayit_id, for
    // example "9001".
    int hastasira = 9001;
    QString htip = QStringLiteral("MUAYENE");
    // A QVariant, so a row can pass a null SERVISNO. The "no type, no clinic" case relies on this
    // and expects Klinik_Kodu 0.
    QVariant servisno = 4;
    // Together with saat, this becomes islem_Tarihi in Protokol_Ver (day in dd.MM.yyyy, then
    // "09:30") and Tarih in the lookup.
    QDate hmuatar = QDate(2024, 5, 17);
    QString saat = QStringLiteral("09:30");
};

// A logged-in program's shared state on a fresh demo database, with the
// facility's service credentials filled in.
struct Program {
    // Declared before session because session is built from it. Members are initialised in
    // declaration order, so swapping the two would hand the session an unconstructed object.
    ui::ScriptedMessageService msg;
    core::Session session{msg};

    explicit Program(const db::ConnectParams& params)
    {
        // Each Program gets the connection parameters of a fresh database from
        // TestDatabase::fresh(), so visits and recorded numbers never carry over between tests.
        session.dbase.connect(params);
        // Writes the facility's user name, password and institution code, which the request
        // function reads. The password is bound as a parameter, so its quote-free special
        // characters need no SQL escaping.
        db::Query::execute(session.ses,
                           "update FIRMA set SAGNETKULLANICI = 'tesis.kullanici', SAGNETPRTSIFRE = :s, "
                           "SBAGLIKURUMKOD = 11068",
                           {{"s", QStringLiteral("Şifre&<1>")}});
        // Committed before reloadAtLogin() runs, so anything it reads sees the new FIRMA values.
        session.ses.commitRetaining();
        session.fveriler.reloadAtLogin();
    }
    // Disconnects before the scripted message service and the session are destroyed in reverse
    // member order.
    ~Program() { session.dbase.disconnect(); }

    void addVisit(const Visit& v)
    {
        // HTCKIMLIK is stored with a blank between five and six digits.
        // newNumberIsRequestedAndRecordedByKind expects the 11 digits without it in Vatandas_TCK.
        // The doctor is fixed at 401, which the onlineprt() lookup joins on.
        db::Query::execute(
            session.ses,
            "insert into HASTAKABUL (HASTASIRA, HASTANO, HSOYAD, HAD, HTCKIMLIK, HMUATAR, SAAT, HTIP, "
            "DOKTORNO, SERVISNO) values (:s, 1, 'ÖZCAN', 'UMUT', '78698 555812', :t, :saat, :htip, 401, :servis)",
            {{"s", v.hastasira}, {"t", v.hmuatar}, {"saat", v.saat}, {"htip", v.htip}, {"servis", v.servisno}});
        // Committed at once, so calls that follow on the same session find the visit.
        session.ses.commitRetaining();
    }
    // EPIKRIZ.ONLINEPRT as the visit list reads it: the row of the visit and its doctor.
    QVariant onlineprt(int visit)
    {
        // The subquery yields null both when there is no epikriz row for the visit and its doctor
        // and when the row's column is null. isNull() therefore covers "never recorded" and
        // "cleared" alike.
        return db::Query::scalar(session.ses,
                                 "select (select onlineprt from epikriz where hastasira=e.hastasira and "
                                 "doktorno=e.doktorno) from hastakabul e where e.hastasira = :v",
                                 {{"v", visit}});
    }
};

// The value of one leaf of a request, by its path below the operation element.
QString field(const QByteArray& body, const QString& op, const QString& path)
{
    // Matches the whole path up to " = ", so a field name that is a prefix of another cannot match
    // the wrong leaf.
    const QString prefix = QStringLiteral("/soap:Envelope/soap:Body/ns:%1/ns:%2 = ").arg(op, path);
    // flatten() lists leaves in document order, and the first match is returned.
    for (const QString& line : SoapTestService::flatten(body, kNs)) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    // A missing leaf gives a marker text rather than an empty string. A test that expects an empty
    // value, such as Bagli_Protokol_No, therefore fails when the element is absent instead of
    // passing by accident.
    return QStringLiteral("<missing %1>").arg(path);
}

} // namespace

// One HTTPS test service and one test database serve every test. Each test builds its own Program
// on a fresh database, and init() empties the service's queue and request log first.
class TestOnlineProtocol : public QObject {
    Q_OBJECT

    std::unique_ptr<SoapTestService> m_service;
    std::unique_ptr<TestDatabase> m_db;
    // Holds the settings file that initTestCase registers, and lives as long as the test object so
    // the file stays on disk for the whole run.
    QTemporaryDir m_dir;

    // The certificate file of the test service is the only extra trust given, so the TLS check
    // passes only against that service. The 20-second time-out is the figure the waiting window is
    // expected to show.
    OnlineProtocolSettings settings() const
    {
        OnlineProtocolSettings s;
        s.address = QUrl(m_service->url());
        s.ns = kNs;
        s.extraCaFile = m_service->certificateFile();
        s.timeoutSeconds = 20;
        return s;
    }

    // The one request the last call sent: POST to the path, text/xml without a
    // charset, no SOAPAction header.
    const SoapTestService::Request& onlyRequest()
    {
        // QCOMPARE and QVERIFY end in a plain return on failure, which would not compile in a
        // function returning a reference. Running them inside void lambdas lets them be used here,
        // and the failure is still recorded with the test.
        [&] { QCOMPARE(m_service->requests().size(), 1); }();
        const SoapTestService::Request& r = m_service->requests().first();
        [&] {
            QCOMPARE(r.method, QByteArray("POST"));
            QCOMPARE(r.path, QByteArray("/onlineprotokol.asmx"));
            QCOMPARE(r.header("Content-Type"), QByteArray("text/xml"));
            QVERIFY(!r.hasHeader("SOAPAction"));
            QVERIFY(r.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        }();
        return r;
    }

private slots:
    // Order matters here: start() picks the port, and settings() reads the service URL with that
    // port. Saving the settings file before start() would point it at port 0.
    void initTestCase()
    {
        m_service = std::make_unique<SoapTestService>();
        // isReady() is false when making the certificate failed, and setupError() then says why.
        QVERIFY2(m_service->isReady(), qPrintable(m_service->setupError()));
        QVERIFY(m_service->start());
        // The book answers, used when nothing is queued, are given in the same namespace the
        // client is set to expect.
        m_service->setNamespace(kNs);
        m_db = std::make_unique<TestDatabase>(true);
        // The program's settings file, pointing at the test service.
        const QString ini = QDir(m_dir.path()).filePath("orvelta.ini");
        // Code that loads its own settings, such as the list and cancel screen, reads this file.
        // Pointing it at the test service lets those paths reach the service too.
        settings().save(ini);
        OnlineProtocolSettings::setFile(ini);
    }

    // Runs before every test function and every data row. Replies left unused by an earlier test
    // can therefore never answer a later one, and the request log always starts empty.
    void init()
    {
        m_service->clearRequests();
        m_service->clearQueue();
    }

    // ------------------------------------------------------------ SOAP client

    void protokolVerRequestAndAnswer()
    {
        // A single reply is queued, so the one request the call sends receives it, and
        // onlyRequest() checks that exactly one request went out.
        m_service->enqueue(reply("protokol_ver_ok.xml"));
        Protokol p;
        p.Vatandas_TCK = QStringLiteral("12345678901");
        p.islem_Tarihi = QStringLiteral("17.05.2024 09:30");
        p.KurumKodu = QStringLiteral("11068");
        p.MHRS = QStringLiteral("0");
        p.USVS_Paket_ID = 0;
        // An empty QString is still written as an empty element. The expected list therefore holds
        // "Bagli_Protokol_No = " with nothing after it, rather than leaving the line out.
        p.Bagli_Protokol_No = QString();
        p.Klinik_Kodu = 0;
        p.Protokol_Tipi = 1;
        p.Otomasyon_Kayit_id = QStringLiteral("57");
        const Cevap c = Service1Soap(settings()).Protokol_Ver(credentials(), p);
        QCOMPARE(c.Cevap_Kodu, 0);
        QCOMPARE(c.Cevap_Aciklama, QString("İşlem başarılı"));
        QCOMPARE(c.Protokol_No, QString("24051700123"));
        QVERIFY(c.Hatalar.isEmpty());

        const QString o = QStringLiteral("/soap:Envelope/soap:Body/ns:Protokol_Ver/ns:O_Protokol/ns:");
        const QStringList expected = credentialLines("Protokol_Ver", "Kullanici_Bilgisi")
                                     + QStringList{o + "Vatandas_TCK = 12345678901",
                                                   o + "islem_Tarihi = 17.05.2024 09:30",
                                                   o + "KurumKodu = 11068",
                                                   o + "MHRS = 0",
                                                   o + "USVS_Paket_ID = 0",
                                                   o + "Bagli_Protokol_No = ",
                                                   o + "Klinik_Kodu = 0",
                                                   o + "Protokol_Tipi = 1",
                                                   o + "Otomasyon_Kayit_id = 57"};
        // Comparing the whole flattened list checks the field order and that no extra leaf was
        // sent, not only the values.
        QCOMPARE(SoapTestService::flatten(onlyRequest().body, kNs), expected);
    }

    void protokolSilRequestAndAnswer()
    {
        // The refused reply carries Cevap_Kodu 7 and no Protokol_No. The client returns it as an
        // answer rather than throwing.
        m_service->enqueue(reply("protokol_sil_refused.xml"));
        const Cevap c = Service1Soap(settings()).Protokol_Sil(QStringLiteral("24051700123"), 2, credentials());
        QCOMPARE(c.Cevap_Kodu, 7);
        QCOMPARE(c.Cevap_Aciklama, QString("Protokol bulunamadı"));
        QVERIFY(c.Protokol_No.isEmpty());

        const QString op = QStringLiteral("/soap:Envelope/soap:Body/ns:Protokol_Sil/ns:");
        // The credentials come last here, under their own parameter name.
        const QStringList expected = QStringList{op + "Protokol_No = 24051700123", op + "Silme_Nedeni = 2"}
                                     + credentialLines("Protokol_Sil", "Kullanici_Bilgileri");
        QCOMPARE(SoapTestService::flatten(onlyRequest().body, kNs), expected);
    }

    void protokolListesiRequestAndAnswer()
    {
        // DATE and VISIT fill the placeholders of the recorded day list. The second item is the
        // one checked field by field, and the test expects Protokol_Tipi as text but USVS_Paket_ID
        // and MHRS_Islemi as integers.
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "57"}}));
        const Protokol_Listesi_Cevap c =
            Service1Soap(settings())
                .Protokol_Listesi(credentials(), QStringLiteral("11068"), QStringLiteral("17.05.2024"), QString());
        QCOMPARE(c.Cvp.Cevap_Kodu, 0);
        QCOMPARE(c.Protokol_Listesi_Objesi.size(), 2);
        const Protokol_No_List_Objesi& b = c.Protokol_Listesi_Objesi.at(1);
        QCOMPARE(b.Protokol_Numarasi, QString("24051700456"));
        QCOMPARE(b.Protokol_Tipi, QString("2"));
        QCOMPARE(b.USVS_Paket_ID, 7);
        QCOMPARE(b.Islem_Tarihi, QString("17.05.2024 11:00"));
        QCOMPARE(b.MHRS_Islemi, 1);
        QCOMPARE(b.Kayit_Tarihi, QString("17.05.2024 11:02:00"));
        QCOMPARE(b.Otomasyon_Kayit_ID, QString("HBYS-88"));

        const QString op = QStringLiteral("/soap:Envelope/soap:Body/ns:Protokol_Listesi/ns:");
        const QStringList expected =
            credentialLines("Protokol_Listesi", "Kullanici_Bilgisi")
            + QStringList{op + "Kurum = 11068", op + "Tarih = 17.05.2024", op + "Otomasyon_Kayit_id = "};
        QCOMPARE(SoapTestService::flatten(onlyRequest().body, kNs), expected);
    }

    void answersAreReadByFieldName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("aciklama");
        QTest::addColumn<int>("items");
        // The rows cover an empty list with code 0, a refusal with no list element, and a list of
        // two items. In each case the count is read from what the answer holds.
        QTest::newRow("empty list is valid") << "protokol_listesi_empty.xml" << 0 << "Kayıt bulunamadı" << 0;
        QTest::newRow("refusal without list")
            << "protokol_listesi_refused.xml" << 3 << "Kullanıcı bilgileri hatalı" << 0;
        QTest::newRow("two items") << "protokol_listesi_held.xml" << 0 << "İşlem başarılı" << 2;
    }
    void answersAreReadByFieldName()
    {
        QFETCH(QString, file);
        QFETCH(int, kod);
        QFETCH(QString, aciklama);
        QFETCH(int, items);
        // The same placeholder values are passed for every file.
        m_service->enqueue(reply(file, {{"DATE", "17.05.2024"}, {"VISIT", "57"}}));
        const Protokol_Listesi_Cevap c =
            Service1Soap(settings()).Protokol_Listesi(credentials(), "1", "17.05.2024", "57");
        QCOMPARE(c.Cvp.Cevap_Kodu, kod);
        QCOMPARE(c.Cvp.Cevap_Aciklama, aciklama);
        QCOMPARE(c.Protokol_Listesi_Objesi.size(), items);
    }

    void refusalKeepsServiceErrors()
    {
        m_service->enqueue(reply("protokol_ver_refused.xml"));
        // A default Protokol is enough because the queued refusal is returned whatever the request
        // holds. The test checks only that the service's error list reaches Hatalar.
        const Cevap c = Service1Soap(settings()).Protokol_Ver(credentials(), Protokol());
        QCOMPARE(c.Cevap_Kodu, 12);
        QCOMPARE(c.Hatalar, QStringList{"TCK doğrulanamadı"});
    }

    void failuresReachTheCaller_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // requestsSeen is -1 for the dropped connection, whose number of retried requests is not
        // fixed. Rows where the call fails before any request is read expect 0.
        QTest::addColumn<int>("requestsSeen");
        enum { Drop, Fault, Http404, Garbage, Untrusted, BadCaFile, NoService };
        // Each row gives the SoapError kind and a fragment of the message that the caller must
        // see.
        QTest::newRow("connection dropped") << int(Drop) << int(SoapError::Transport) << "ulaşılamadı" << -1;
        QTest::newRow("SOAP fault") << int(Fault) << int(SoapError::Fault) << "hata bildirdi" << 1;
        QTest::newRow("HTTP error") << int(Http404) << int(SoapError::Http) << "HTTP 404" << 1;
        QTest::newRow("not XML") << int(Garbage) << int(SoapError::BadReply) << "okunamadı" << 1;
        QTest::newRow("untrusted certificate")
            << int(Untrusted) << int(SoapError::Certificate) << "sertifikası doğrulanamadı" << 0;
        QTest::newRow("CA file without certificate")
            << int(BadCaFile) << int(SoapError::Certificate) << "sertifika bulunamadı" << 0;
        QTest::newRow("nobody listening") << int(NoService) << int(SoapError::Transport) << "ulaşılamadı" << 0;
    }
    void failuresReachTheCaller()
    {
        QFETCH(int, what);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, requestsSeen);
        // The switch below labels its cases with the numeric values of this enum, in the same
        // order: 0 is Drop and 6 is NoService.
        enum { Drop, Fault, Http404, Garbage, Untrusted, BadCaFile, NoService };
        OnlineProtocolSettings s = settings();
        QTemporaryDir tmp;
        switch (what) {
        case 0:
            // The network layer sends a request again a few times when the
            // connection drops before any answer; every attempt is dropped here.
            for (int i = 0; i < 6; ++i)
                m_service->enqueue({200, {}, true});
            break;
        // The fault body is sent with status 500. The expected kind is still Fault, not Http, so
        // the client must read the fault out of a 500 answer.
        case 1: m_service->enqueue(reply("fault.xml"), 500); break;
        case 2: m_service->enqueue("<html><body>Not Found</body></html>", 404); break;
        case 3: m_service->enqueue("this is not xml <", 200); break;
        // Without the extra CA file, the certificate made for the test has nothing to be verified
        // against.
        case 4: s.extraCaFile.clear(); break;
        case 5: {
            // The file exists but holds no certificate, which gives a different message from an
            // untrusted server.
            QFile f(tmp.filePath("bos.pem"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a certificate\n");
            f.close();
            s.extraCaFile = f.fileName();
            break;
        }
        case 6: {
            // The port was just free and is closed again before the call, so the connection finds
            // nobody listening.
            QTcpServer closed; // a port that was free a moment ago
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            s.address.setPort(closed.serverPort());
            closed.close();
            break;
        }
        }
        try {
            // Only the throw matters, so the returned answer is ignored. QFAIL marks the case
            // where no error was raised.
            Service1Soap(s).Protokol_Listesi(credentials(), "1", "17.05.2024", QString());
            QFAIL("no error");
        } catch (const SoapError& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(text), qPrintable(e.message()));
            // The network's or the service's own text goes underneath, not as the message.
            if (what == Fault)
                QCOMPARE(e.detail(),
                         QString("Server was unable to process request. ---> Veritabanı bağlantısı kurulamadı"));
            if (what == Drop || what == NoService || what == Http404 || what == Untrusted)
                QVERIFY(!e.detail().isEmpty());
            // The message is meant for the user. The raw network text, such as "Connection ...",
            // or the server's "Server was ..." must stay in detail().
            QVERIFY2(!e.message().contains("Connection") && !e.message().contains("Server was"),
                     qPrintable(e.message()));
        }
        // For fixed counts, the queue must also be empty, so each queued reply was fetched by
        // exactly one request.
        if (requestsSeen >= 0) {
            QCOMPARE(m_service->requests().size(), requestsSeen);
            QCOMPARE(m_service->queued(), 0);
        } else {
            // For the dropped connection, at least one request must have arrived before the drops.
            QVERIFY(!m_service->requests().isEmpty());
        }
    }

    // A hostile or broken service: each ends quickly with a Turkish message.
    void brokenRepliesAreRefused_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        enum { Deep, Huge, Cut, Trickle };
        // Each row ends in a Turkish message, checked by fragment. The time-out is set to 3
        // seconds in the test body.
        QTest::newRow("60,000 levels deep") << int(Deep) << int(SoapError::BadReply) << "derin";
        QTest::newRow("10 MB answer text") << int(Huge) << int(SoapError::BadReply) << "çok büyük";
        QTest::newRow("answer cut off") << int(Cut) << int(SoapError::Transport) << "yarıda kesildi";
        QTest::newRow("one byte a second")
            << int(Trickle) << int(SoapError::Timeout) << "3 saniye içinde yanıt vermedi";
    }
    void brokenRepliesAreRefused()
    {
        QFETCH(int, what);
        QFETCH(int, kind);
        QFETCH(QString, text);
        enum { Deep, Huge, Cut, Trickle };
        OnlineProtocolSettings s = settings();
        s.timeoutSeconds = 3;
        // A valid recorded reply serves as the base of the huge and cut cases. It is queued
        // unchanged for the trickle case.
        const QByteArray ok = reply("protokol_sil_refused.xml");
        switch (what) {
        case 0: {
            // 60,000 nested <a> elements inside an otherwise well-formed envelope. Only the
            // nesting depth can cause the refusal, not a parse error.
            const int levels = 60000;
            QByteArray deep = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
            deep += QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
            deep += "</soap:Body></soap:Envelope>";
            m_service->enqueue(deep);
            break;
        }
        case 1:
            m_service->enqueue(
                QByteArray(ok).replace("Protokol bulunamadı", QByteArray(qsizetype(10) * 1024 * 1024, 'x')));
            break;
        // The headers and the first 40 bytes of the body are sent, then the connection is closed.
        // The client must report this as a transport break, not as unreadable XML.
        case 2: m_service->enqueue({200, ok, false, 0, 40}); break;
        // One byte per second, so the full reply would take minutes. Each byte arriving must not
        // restart the 3-second limit.
        case 3: m_service->enqueue({200, ok, false, 1000, -1}); break;
        }
        QElapsedTimer t;
        t.start();
        try {
            Service1Soap(s).Protokol_Sil("24051700123", 1, credentials());
            QFAIL("no error");
        } catch (const SoapError& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(text), qPrintable(e.message()));
            QVERIFY(!e.detail().isEmpty());
        }
        // The time-out bounds the whole call, however the bytes trickle in.
        QVERIFY2(t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
        // At least 2,500 ms shows that the trickle case waited close to the time-out rather than
        // failing early.
        if (what == Trickle)
            QVERIFY2(t.elapsed() >= 2500, qPrintable(QString::number(t.elapsed())));
        // Exactly one request, so none of these failures is retried.
        QCOMPARE(m_service->requests().size(), 1);
    }

    // Cancelling through the monitor ends a call at once, and the monitor is
    // told when the call has ended.
    void monitorCancelsTheCall()
    {
        // Counts the calls it receives and keeps the time-out it was given. It also schedules the
        // cancel function 200 ms later, which can only fire if the call runs the event loop while
        // it waits.
        struct Canceller : soap::CallMonitor {
            int started = 0, ended = 0, seconds = 0;
            void callStarted(int s, const QString&, const std::function<void()>& cancel) override
            {
                ++started;
                seconds = s;
                QTimer::singleShot(200, cancel);
            }
            void callEnded() override { ++ended; }
        } monitor;
        // The trickled reply would hold the call for up to 30 seconds, so finishing in under 2
        // seconds can only come from the cancel.
        m_service->enqueue({200, reply("protokol_sil_refused.xml"), false, 1000, -1});
        OnlineProtocolSettings s = settings();
        s.timeoutSeconds = 30;
        QElapsedTimer t;
        t.start();
        try {
            Service1Soap(s, &monitor).Protokol_Sil("24051700123", 1, credentials());
            QFAIL("no error");
        } catch (const SoapError& e) {
            QCOMPARE(int(e.kind()), int(SoapError::Cancelled));
            QVERIFY2(e.message().contains("iptal edildi"), qPrintable(e.message()));
        }
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(monitor.started, 1);
        QCOMPARE(monitor.ended, 1);
        // The monitor gets the configured time-out in seconds, as set just above.
        QCOMPARE(monitor.seconds, 30);
    }

    // The facility's user name and password never go over plain HTTP: the
    // address is refused before a connection is even opened.
    void plainHttpAddressIsRefusedBeforeSending()
    {
        // A plain TCP listener on a known port. If the client ever connected, a pending connection
        // would show after the wait below.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        OnlineProtocolSettings s = settings();
        s.address = QUrl(QStringLiteral("http://127.0.0.1:%1/onlineprotokol.asmx").arg(plain.serverPort()));
        // A real visit is set up, so the refusal cannot come from a missing visit row.
        Program p(m_db->fresh());
        p.addVisit(Visit());
        try {
            onlineprtal(p.session, s, 9001, "GLISTE");
            QFAIL("no error");
        } catch (const SoapError& e) {
            QCOMPARE(int(e.kind()), int(SoapError::Address));
            QVERIFY2(e.message().contains("https://"), qPrintable(e.message()));
        }
        // Gives any connection attempt time to arrive before the check.
        QTest::qWait(200);
        QVERIFY(!plain.hasPendingConnections());
        // Nothing was recorded for the visit.
        QVERIFY(p.onlineprt(9001).isNull());
    }

    // ------------------------------------------------------- request function

    void newNumberIsRequestedAndRecordedByKind_data()
    {
        QTest::addColumn<QString>("htip");
        QTest::addColumn<QVariant>("servisno");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("usvs");
        QTest::addColumn<QString>("tipi");
        QTest::addColumn<QString>("klinik");
        // Each row gives the visit type, its service number, the calling kind, and the expected
        // USVS_Paket_ID, Protokol_Tipi and Klinik_Kodu. For example, a MUAYENE visit on service 4
        // from the visit list is expected to send 3, 1 and 1500.
        QTest::newRow("MUAYENE, visit list") << "MUAYENE" << QVariant(4) << "GLISTE"
                                             << "3"
                                             << "1"
                                             << "1500";
        QTest::newRow("YATIŞ, examination") << "YATIŞ" << QVariant(4) << "POL"
                                            << "7"
                                            << "1"
                                            << "1500";
        QTest::newRow("ACİL, other kind") << "ACİL" << QVariant(6) << "TOPLU"
                                          << "3"
                                          << "2"
                                          << "4400";
        QTest::newRow("KONTROL, examination") << "KONTROL" << QVariant(4) << "POL"
                                              << "3"
                                              << "3"
                                              << "1500";
        QTest::newRow("GÜNÜBİRLİK, visit list") << "GÜNÜBİRLİK" << QVariant(4) << "GLISTE"
                                                << "0"
                                                << "1"
                                                << "1500";
        QTest::newRow("GÜNÜBİRLİK, examination") << "GÜNÜBİRLİK" << QVariant(4) << "POL"
                                                 << "0"
                                                 << "1"
                                                 << "1500";
        // An empty type and a null service number are expected to send USVS 0, type 1 and clinic
        // 0.
        QTest::newRow("no type, no clinic") << "" << QVariant() << "GLISTE"
                                            << "0"
                                            << "1"
                                            << "0";
    }
    void newNumberIsRequestedAndRecordedByKind()
    {
        QFETCH(QString, htip);
        QFETCH(QVariant, servisno);
        QFETCH(QString, kind);
        QFETCH(QString, usvs);
        QFETCH(QString, tipi);
        QFETCH(QString, klinik);
        Program p(m_db->fresh());
        Visit v;
        v.htip = htip;
        v.servisno = servisno;
        p.addVisit(v);
        // Queued in the order of the calls: first the lookup, which finds nothing, then
        // Protokol_Ver, which gives the number.
        m_service->enqueue(reply("protokol_listesi_empty.xml"));
        m_service->enqueue(reply("protokol_ver_ok.xml"));

        QCOMPARE(onlineprtal(p.session, settings(), v.hastasira, kind), QString("24051700123"));

        QCOMPARE(m_service->requests().size(), 2);
        const QByteArray ask = m_service->requests().at(0).body;
        QCOMPARE(field(ask, "Protokol_Listesi", "Kurum"), QString("11068"));
        QCOMPARE(field(ask, "Protokol_Listesi", "Tarih"), QString("17.05.2024"));
        // Both requests carry the visit number, 9001, as Otomasyon_Kayit_id.
        QCOMPARE(field(ask, "Protokol_Listesi", "Otomasyon_Kayit_id"), QString("9001"));
        QCOMPARE(field(ask, "Protokol_Listesi", "Kullanici_Bilgisi/ns:Kullanici_Sifre"), QString("Şifre&<1>"));
        const QByteArray ver = m_service->requests().at(1).body;
        const QString o = QStringLiteral("O_Protokol/ns:");
        // Stored as five digits, a blank and six digits; the service takes the 11 digits.
        QCOMPARE(field(ver, "Protokol_Ver", o + "Vatandas_TCK"), QString("78698555812"));
        QCOMPARE(field(ver, "Protokol_Ver", o + "islem_Tarihi"), QString("17.05.2024 09:30"));
        QCOMPARE(field(ver, "Protokol_Ver", o + "KurumKodu"), QString("11068"));
        QCOMPARE(field(ver, "Protokol_Ver", o + "MHRS"), QString("0"));
        QCOMPARE(field(ver, "Protokol_Ver", o + "USVS_Paket_ID"), usvs);
        QCOMPARE(field(ver, "Protokol_Ver", o + "Bagli_Protokol_No"), QString());
        QCOMPARE(field(ver, "Protokol_Ver", o + "Klinik_Kodu"), klinik);
        QCOMPARE(field(ver, "Protokol_Ver", o + "Protokol_Tipi"), tipi);
        QCOMPARE(field(ver, "Protokol_Ver", o + "Otomasyon_Kayit_id"), QString("9001"));
        QCOMPARE(field(ver, "Protokol_Ver", "Kullanici_Bilgisi/ns:Kullanici_Adi"), QString("tesis.kullanici"));

        // The examination screen records a new number itself; every other kind finds it recorded.
        const QVariant stored = p.onlineprt(v.hastasira);
        // Only the POL kind leaves the database untouched. Every other kind must find the new
        // number stored for the visit.
        if (kind == "POL")
            QVERIFY(stored.isNull());
        else
            QCOMPARE(stored.toString(), QString("24051700123"));
    }

    // Bagli_Protokol_No is the number in the visit's own epikriz row when the
    // visit's provision number matches its examination text; other visits'
    // rows never count.
    void linkedNumberIsTheVisitsOwn_data()
    {
        QTest::addColumn<QString>("provizyon");
        QTest::addColumn<QString>("linked");
        // The two rows differ only in visit 9001's provision number. Its examination text is
        // always "P-77".
        QTest::newRow("matching") << "P-77"
                                  << "24051700999";
        QTest::newRow("not matching") << "P-78"
                                      << "";
    }
    void linkedNumberIsTheVisitsOwn()
    {
        QFETCH(QString, provizyon);
        QFETCH(QString, linked);
        Program p(m_db->fresh());
        // Visit 9002 always matches, and its row holds 24051700888. If another visit's row were
        // used, the "not matching" case would send that number instead of an empty one.
        for (const int visit : {9001, 9002}) {
            Visit v;
            v.hastasira = visit;
            p.addVisit(v);
            db::Query::execute(p.session.ses,
                               "update HASTAKABUL set HPROVIZYONNO = :p, FIZIKMUAYENE = 'P-77' where HASTASIRA = :v",
                               {{"p", visit == 9001 ? provizyon : QStringLiteral("P-77")}, {"v", visit}});
            // Writes each visit's own number into its epikriz row with the "EKLE" mode.
            // listTheDayAndCancelWithReason reads such a value back through onlineprt().
            onlineProtokolYaz(p.session.ses, visit, visit == 9001 ? "24051700999" : "24051700888", "EKLE");
        }
        m_service->enqueue(reply("protokol_listesi_empty.xml"));
        m_service->enqueue(reply("protokol_ver_ok.xml"));
        QCOMPARE(onlineprtal(p.session, settings(), 9001, "POL"), QString("24051700123"));
        // The second request is Protokol_Ver. Its Bagli_Protokol_No must be visit 9001's number
        // only when its texts match.
        QCOMPARE(field(m_service->requests().at(1).body, "Protokol_Ver", "O_Protokol/ns:Bagli_Protokol_No"), linked);
    }

    void numberHeldByServiceIsReusedAndRecorded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("examination") << "POL";
        QTest::newRow("visit list") << "GLISTE";
    }
    void numberHeldByServiceIsReusedAndRecorded()
    {
        QFETCH(QString, kind);
        Program p(m_db->fresh());
        p.addVisit(Visit());
        // The first item has no number; the second holds the visit's number.
        m_service->enqueue(reply("protokol_listesi_held.xml", {{"DATE", "17.05.2024"}, {"VISIT", "9001"}}));
        QCOMPARE(onlineprtal(p.session, settings(), 9001, kind), QString("24051700077"));
        // The service already holds a number, so the function must stop after the lookup and
        // record that number for both kinds, including POL.
        QCOMPARE(m_service->requests().size(), 1); // no Protokol_Ver
        QCOMPARE(p.onlineprt(9001).toString(), QString("24051700077"));
    }

    // A refusal of Protokol_Ver is returned as text starting with '#': the description, then "
    // Kodu: " and the code, here 12. Nothing is shown, and nothing is recorded.
    void refusalReturnsHashText()
    {
        Program p(m_db->fresh());
        p.addVisit(Visit());
        // A refused lookup is not reported: a new number is asked for.
        m_service->enqueue(reply("protokol_listesi_refused.xml"));
        m_service->enqueue(reply("protokol_ver_refused.xml"));
        QCOMPARE(onlineprtal(p.session, settings(), 9001, "GLISTE"),
                 QString("#Vatandaş TC kimlik numarası geçersiz Kodu: 12"));
        // Both requests went out, so the lookup's refusal did not stop the function.
        QCOMPARE(m_service->requests().size(), 2);
        QVERIFY(p.onlineprt(9001).isNull());
        QVERIFY(p.msg.isEmpty());
    }

    void failuresAreErrorsNotHashTexts_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("requests");
        // requests is -1 for the dropped request, whose retries vary in number.
        enum { LookupFault, VerDropped, Untrusted, NoVisit, EmptyNumber };
        QTest::newRow("fault on the lookup") << int(LookupFault) << 1;
        QTest::newRow("connection lost on the request") << int(VerDropped) << -1;
        QTest::newRow("untrusted certificate") << int(Untrusted) << 0;
        QTest::newRow("unknown visit") << int(NoVisit) << 0;
        QTest::newRow("success without number") << int(EmptyNumber) << 2;
    }
    void failuresAreErrorsNotHashTexts()
    {
        QFETCH(int, what);
        QFETCH(int, requests);
        Program p(m_db->fresh());
        p.addVisit(Visit());
        OnlineProtocolSettings s = settings();
        int visit = 9001;
        switch (what) {
        // A fault on the lookup, unlike a refusal of it, ends the function. Only one request is
        // expected.
        case 0: m_service->enqueue(reply("fault.xml"), 500); break;
        case 1:
            m_service->enqueue(reply("protokol_listesi_empty.xml"));
            // The lookup succeeds, then every attempt of Protokol_Ver is dropped, so the failure
            // comes on the second operation.
            for (int i = 0; i < 6; ++i)
                m_service->enqueue({200, {}, true});
            break;
        case 2: s.extraCaFile.clear(); break;
        // 777777 was never inserted. No request may go out, and the error must name the visit.
        case 3: visit = 777777; break;
        case 4:
            m_service->enqueue(reply("protokol_listesi_empty.xml"));
            // The refused cancel reply is reused with its code set to 0: a success with no
            // Protokol_No, which must be an error rather than an empty number.
            m_service->enqueue(reply("protokol_sil_refused.xml").replace("<Cevap_Kodu>7", "<Cevap_Kodu>0"));
            break;
        }
        QString message;
        try {
            const QString r = onlineprtal(p.session, s, visit, "GLISTE");
            QFAIL(qPrintable("returned " + r));
        } catch (const SoapError& e) {
            message = e.message();
        } catch (const db::DbError& e) {
            message = e.message();
        }
        QVERIFY(!message.isEmpty());
        // A leading '#' would mean the failure was returned as a refusal text.
        QVERIFY(!message.startsWith('#'));
        if (what == 3)
            QVERIFY2(message.contains("777777"), qPrintable(message));
        if (requests >= 0)
            QCOMPARE(m_service->requests().size(), requests);
        QVERIFY(p.onlineprt(9001).isNull());
    }

    // ----------------------------------------------------------------- screen

    void listTheDayAndCancelWithReason()
    {
        Program p(m_db->fresh());
        p.addVisit(Visit());
        onlineProtokolYaz(p.session.ses, 9001, "24051700123", "EKLE");
        QCOMPARE(p.onlineprt(9001).toString(), QString("24051700123"));
        // The screen opens on the current date, so the recorded day list is filled with today's
        // date in the same dd.MM.yyyy form it expects.
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");

        Fonlineprotokol f(p.session);
        f.show();
        QCOMPARE(f.windowTitle(), QString("Online Protokol No'lar"));
        QCOMPARE(f.tarih->date(), QDate::currentDate());
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", today}, {"VISIT", "9001"}}));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QCOMPARE(m_service->requests().size(), 1);
        const QByteArray ask = m_service->requests().at(0).body;
        QCOMPARE(field(ask, "Protokol_Listesi", "Kurum"), QString("11068"));
        QCOMPARE(field(ask, "Protokol_Listesi", "Tarih"), today);
        // The screen asks for the whole day, so the visit number is left empty.
        QCOMPARE(field(ask, "Protokol_Listesi", "Otomasyon_Kayit_id"), QString());

        QAbstractItemModel* m = f.grid->model();
        QCOMPARE(m->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        // Nine columns: seven read from the answer, then the cancel reason and the button cell.
        QCOMPARE(headers, (QStringList{"Protokol No", "Prt Tipi", "USVS P ID", "İşlem Tarihi", "MHRS", "Kayit Tarihi",
                                       "Geliş Sıra", "Silme Nedeni", "Sil"}));
        QStringList row1;
        for (int c = 0; c < 7; ++c)
            row1 << m->index(1, c).data().toString();
        QCOMPARE(row1, (QStringList{"24051700456", "2", "7", today + " 11:00", "1", today + " 11:02:00", "HBYS-88"}));

        // Index 0 is the blank choice. cancelWithoutReasonOrAnswerCallsNothing shows that
        // cancelling with it selected is refused.
        QComboBox* neden = f.nedenCombo(0);
        QVERIFY(neden);
        QCOMPARE(neden->count(), 3);
        QCOMPARE(neden->itemText(1), QString("Yanlış Protokol Alınışı"));
        QCOMPARE(neden->itemText(2), QString("Hasta Vazgeçti"));
        neden->setCurrentIndex(2);
        // setCurrentIndex() alone does not emit activated(), which Qt sends only on user choice,
        // so the signal is emitted by hand as a user pick would.
        emit neden->activated(2);
        QCOMPARE(m->index(0, 7).data().toString(), QString("Hasta Vazgeçti"));

        m_service->clearRequests();
        m_service->enqueue(reply("protokol_sil_ok.xml"));
        // No answer is scripted, so the question is confirmed, as the request that follows shows.
        // Silme_Nedeni carries the chosen index, 2.
        QTest::mouseClick(f.silButton(0), Qt::LeftButton);
        QCOMPARE(p.msg.texts(), QStringList{"Silmek İstediğinizden Eminmisiniz?"});
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));
        QCOMPARE(p.msg.last().buttons, ui::MessageButtons::OkCancel);
        QCOMPARE(m_service->requests().size(), 1);
        const QByteArray sil = m_service->requests().at(0).body;
        QCOMPARE(field(sil, "Protokol_Sil", "Protokol_No"), QString("24051700123"));
        QCOMPARE(field(sil, "Protokol_Sil", "Silme_Nedeni"), QString("2"));
        QCOMPARE(field(sil, "Protokol_Sil", "Kullanici_Bilgileri/ns:Kullanici_Adi"), QString("tesis.kullanici"));
        // The cancelled number was visit 9001's, so the row goes and the visit's recorded number
        // is cleared.
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), QString("24051700456"));
        QVERIFY(p.onlineprt(9001).isNull());
        // The remaining row keeps its own drop-down and button.
        QVERIFY(f.nedenCombo(0) && f.silButton(0));
    }

    void cancelWithoutReasonOrAnswerCallsNothing()
    {
        Program p(m_db->fresh());
        Fonlineprotokol f(p.session);
        f.show();
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "9001"}}));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        m_service->clearRequests();

        // With no reason chosen, the confirmation is still asked first, and the reason check
        // follows it.
        QTest::mouseClick(f.silButton(0), Qt::LeftButton);
        QCOMPARE(p.msg.texts(), (QStringList{"Silmek İstediğinizden Eminmisiniz?", "Silme nedeni boş olamaz!"}));
        QCOMPARE(p.msg.last().caption, QString("Uyarı"));

        p.msg.clear();
        f.nedenCombo(0)->setCurrentIndex(1);
        emit f.nedenCombo(0)->activated(1);
        // The confirmation is answered with Cancel, so a reason alone is not enough to send the
        // cancel.
        p.msg.answerNext(ui::MessageAnswer::Cancel);
        QTest::mouseClick(f.silButton(0), Qt::LeftButton);
        QCOMPARE(p.msg.texts(), QStringList{"Silmek İstediğinizden Eminmisiniz?"});

        // Neither attempt sent a request, and both rows remain.
        QVERIFY(m_service->requests().isEmpty());
        QCOMPARE(f.grid->model()->rowCount(), 2);
    }

    // A number another system took has no visit number of ours: once the
    // service has cancelled it, the row goes and any local copy is cleared.
    void cancelOfForeignNumberRemovesRow()
    {
        Program p(m_db->fresh());
        p.addVisit(Visit());
        // Visit 9001's local copy holds the number of row 1, whose visit column is not one of our
        // visit numbers. The number alone links them.
        onlineProtokolYaz(p.session.ses, 9001, "24051700456", "EKLE");
        Fonlineprotokol f(p.session);
        f.show();
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "9001"}}));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        // The screen's logic is driven directly: reason 1 is set for row 1, then sil(1) returns
        // true when the row was removed.
        f.logic().setSilmeNedeni(1, 1);
        m_service->enqueue(reply("protokol_sil_ok.xml"));
        QVERIFY(f.logic().sil(1));
        QCOMPARE(p.msg.texts(), QStringList{"Silmek İstediğinizden Eminmisiniz?"});
        QCOMPARE(f.grid->model()->rowCount(), 1);
        QCOMPARE(f.grid->model()->index(0, 0).data().toString(), QString("24051700123"));
        QVERIFY(p.onlineprt(9001).isNull());
    }

    void refusalsKeepRowsAndEmptyDayEmptiesGrid()
    {
        Program p(m_db->fresh());
        Fonlineprotokol f(p.session);
        f.show();
        auto* m = f.grid->model();
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "9001"}}));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 2);

        m_service->enqueue(reply("protokol_listesi_refused.xml"));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        // A refused day list is shown with its code and keeps the previous rows.
        QCOMPARE(p.msg.texts(), QStringList{"Kullanıcı bilgileri hatalı Kodu: 3"});
        QCOMPARE(m->rowCount(), 2);

        p.msg.clear();
        f.logic().setSilmeNedeni(0, 1);
        m_service->enqueue(reply("protokol_sil_refused.xml"));
        // A refused cancel returns false, shows the service's text with its code, and keeps the
        // row.
        QVERIFY(!f.logic().sil(0));
        QCOMPARE(p.msg.texts(), (QStringList{"Silmek İstediğinizden Eminmisiniz?", "Protokol bulunamadı Kodu: 7"}));
        QCOMPARE(m->rowCount(), 2);

        // A transport failure is shown as an error; the rows stay.
        p.msg.clear();
        // Six drops, so every attempt of the list call fails. The unused ones are cleared
        // afterwards, so they cannot answer the next call.
        for (int i = 0; i < 6; ++i)
            m_service->enqueue({200, {}, true});
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QCOMPARE(p.msg.shown().size(), 1);
        QCOMPARE(p.msg.last().icon, ui::MessageIcon::Error);
        QCOMPARE(m->rowCount(), 2);
        m_service->clearQueue();

        // Reopening shows the old rows until "Bul"; the date is today again.
        f.tarih->setDate(QDate(2024, 5, 17));
        f.hide();
        f.show();
        QCOMPARE(f.tarih->date(), QDate::currentDate());
        QCOMPARE(m->rowCount(), 2);
        QVERIFY(f.nedenCombo(1));

        // An empty day clears the grid rather than keeping the old rows.
        m_service->enqueue(reply("protokol_listesi_empty.xml"));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 0);
    }

    // The cancel's answer is lost: the day's list decides whether the service
    // still holds the number, and the user is told which happened.
    void lostCancelAnswerIsCheckedOnTheList_data()
    {
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("text");
        enum { Cut, Slow };
        enum { Gone, Held, Refused, Fails };
        // Each row gives how the cancel's answer is lost, what the day list says afterwards,
        // whether the row and the local copy go, and a fragment of the message shown.
        QTest::newRow("cut off, number gone") << int(Cut) << int(Gone) << true << "listesinde artık bulunmadığından";
        QTest::newRow("time-out, number gone") << int(Slow) << int(Gone) << true << "listesinde artık bulunmadığından";
        QTest::newRow("cut off, number still held") << int(Cut) << int(Held) << false << "hâlâ tutuyor";
        QTest::newRow("cut off, list refused") << int(Cut) << int(Refused) << false << "listeyi vermedi";
        QTest::newRow("cut off, list lost too") << int(Cut) << int(Fails) << false << "listesi de alınamadı";
    }
    void lostCancelAnswerIsCheckedOnTheList()
    {
        QFETCH(int, lost);
        QFETCH(int, list);
        QFETCH(bool, cleared);
        QFETCH(QString, text);
        const QString day = "17.05.2024";
        Program p(m_db->fresh());
        p.addVisit(Visit());
        onlineProtokolYaz(p.session.ses, 9001, "24051700123", "EKLE");
        Fonlineprotokol f(p.session);
        f.show();
        // Matches the day of the recorded list. The check after the lost cancel asks for the same
        // date.
        f.tarih->setDate(QDate(2024, 5, 17));
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", day}, {"VISIT", "9001"}}));
        QVERIFY(f.logic().bul());
        f.logic().setSilmeNedeni(0, 1);
        // Cleared, so the request log holds only the cancel and the list that checks it.
        m_service->clearRequests();

        const QByteArray silOk = reply("protokol_sil_ok.xml");
        // Cut after 30 bytes of the body. The other case trickles one byte a second, past the
        // 2-second time-out.
        if (lost == 0)
            m_service->enqueue({200, silOk, false, 0, 30});
        else
            m_service->enqueue({200, silOk, false, 1000, -1});
        // The service's list after the cancel: without the number, with it, a
        // refusal, or an answer lost again.
        const QByteArray held = reply("protokol_listesi_day.xml", {{"DATE", day}, {"VISIT", "9001"}});
        switch (list) {
        case 0: m_service->enqueue(reply("protokol_listesi_empty.xml")); break;
        case 1: m_service->enqueue(held); break;
        case 2: m_service->enqueue(reply("protokol_listesi_refused.xml")); break;
        // The list answer is cut too, so neither call gives an answer.
        case 3: m_service->enqueue({200, held, false, 0, 30}); break;
        }
        QSettings ini(OnlineProtocolSettings::file(), QSettings::IniFormat);
        // The screen's calls take the time-out from this settings file, so the file is set to 2
        // seconds around sil() and put back to 20 for the tests that follow.
        ini.setValue("onlineprotokol/zaman_asimi", 2);
        ini.sync();
        const bool removed = f.logic().sil(0);
        ini.setValue("onlineprotokol/zaman_asimi", 20);
        ini.sync();

        QCOMPARE(removed, cleared);
        // Two requests: the cancel, then one list for the same day.
        QCOMPARE(m_service->requests().size(), 2);
        const QByteArray ask = m_service->requests().at(1).body;
        QCOMPARE(field(ask, "Protokol_Listesi", "Tarih"), day);
        QCOMPARE(p.msg.shown().size(), 2); // the question, then what happened
        QVERIFY2(p.msg.last().text.contains(text), qPrintable(p.msg.last().text));
        QVERIFY(p.msg.last().text.contains("24051700123"));
        // The row and the local copy go only when the list shows the number gone. A number still
        // held, a refused list and a lost list all keep both.
        QCOMPARE(f.grid->model()->rowCount(), cleared ? 1 : 2);
        if (cleared)
            QVERIFY(p.onlineprt(9001).isNull());
        else
            QCOMPARE(p.onlineprt(9001).toString(), QString("24051700123"));
    }

    // While a call waits the screen shows a modal window with "İptal"; it
    // ends the call at once and the grid keeps its rows.
    void waitingCallShowsAndCancels()
    {
        Program p(m_db->fresh());
        Fonlineprotokol f(p.session);
        f.show();
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "9001"}}));
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QCOMPARE(f.grid->model()->rowCount(), 2);
        // The first call answered quickly, and the waiting window has closed again.
        QVERIFY(!f.waitDialog->isVisible());

        m_service->enqueue({200, reply("protokol_listesi_empty.xml"), false, 1000, -1});
        bool shownWhileWaiting = false;
        QString label;
        // Runs inside the call's wait: it records whether the window is shown and modal, reads its
        // text, then presses the cancel button.
        QTimer::singleShot(300, &f, [&] {
            shownWhileWaiting = f.waitDialog->isVisible() && f.waitDialog->isModal();
            label = f.waitDialog->label()->text();
            QTest::mouseClick(f.waitDialog->iptalButton(), Qt::LeftButton);
        });
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(shownWhileWaiting);
        // 20 is the settings' time-out, shown in the waiting text.
        QVERIFY2(label.contains("bekleniyor (en çok 20 saniye)"), qPrintable(label));
        QVERIFY(!f.waitDialog->isVisible());
        QCOMPARE(p.msg.texts().size(), 1);
        // A single message says the call was cancelled, and the grid keeps its two rows.
        QVERIFY2(p.msg.last().text.contains("iptal edildi"), qPrintable(p.msg.last().text));
        QCOMPARE(f.grid->model()->rowCount(), 2);

        // Esc in the waiting window cancels too.
        p.msg.clear();
        m_service->enqueue({200, reply("protokol_listesi_empty.xml"), false, 1000, -1});
        // The same case with Esc sent to the waiting window.
        QTimer::singleShot(300, &f, [&] { QTest::keyClick(f.waitDialog, Qt::Key_Escape); });
        t.restart();
        QTest::mouseClick(f.bul, Qt::LeftButton);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(p.msg.texts().size(), 1);
        QCOMPARE(f.grid->model()->rowCount(), 2);
    }

    void timeoutIsClampedToASaneRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds");
        // Valid values pass unchanged up to 300. Larger numbers, including ones beyond any
        // integer, become 300. Zero, negative values and non-numbers become 60.
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("300, the longest") << "300" << 300;
        QTest::newRow("4294968 (once overflowed to 2 s)") << "4294968" << 300;
        QTest::newRow("3000000 (once turned the time-out off)") << "3000000" << 300;
        QTest::newRow("beyond any integer") << "99999999999999999999" << 300;
        QTest::newRow("0") << "0" << 60;
        QTest::newRow("negative") << "-5" << 60;
        QTest::newRow("not a number") << "abc" << 60;
    }
    void timeoutIsClampedToASaneRange()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        QTemporaryDir dir;
        const QString ini = dir.filePath("orvelta.ini");
        {
            QSettings s(ini, QSettings::IniFormat);
            // Written as a string, so non-numbers and huge digit strings reach the loader as
            // written.
            s.setValue("onlineprotokol/zaman_asimi", text);
        }
        const OnlineProtocolSettings r = OnlineProtocolSettings::load(ini);
        QCOMPARE(r.timeoutSeconds, seconds);
        // The transport settings derived from it carry the same clamped value.
        QCOMPARE(r.transport().timeoutSeconds, seconds);
        // A value that is not used as written is named, with the one used instead.
        if (text == QString::number(seconds)) {
            QVERIFY(r.timeoutNote.isEmpty());
        } else {
            QVERIFY2(r.timeoutNote.contains(text.left(30)), qPrintable(r.timeoutNote));
            QVERIFY2(r.timeoutNote.contains(QStringLiteral("%1 saniye kullanılıyor").arg(seconds)),
                     qPrintable(r.timeoutNote));
        }
    }

    void settingsFileAndDefaults()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("orvelta.ini");
        // With no file, the defaults are an https address ending in "/onlineprotokol.asmx", a
        // namespace ending in '/', and no extra CA file.
        OnlineProtocolSettings d = OnlineProtocolSettings::load(ini); // no file: defaults
        QCOMPARE(d.address.path(), QString("/onlineprotokol.asmx"));
        QCOMPARE(d.address.scheme(), QString("https"));
        QVERIFY(d.ns.endsWith('/'));
        QVERIFY(d.extraCaFile.isEmpty());
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("onlineprotokol/adres", "https://127.0.0.1:8443/onlineprotokol.asmx");
            s.setValue("onlineprotokol/ek_ca_sertifika", "ca.pem"); // beside the settings file
            s.setValue("onlineprotokol/zaman_asimi", "15");
        }
        const OnlineProtocolSettings r = OnlineProtocolSettings::load(ini);
        QCOMPARE(r.address, QUrl("https://127.0.0.1:8443/onlineprotokol.asmx"));
        // The file sets no namespace, so the default is kept.
        QCOMPARE(r.ns, d.ns);
        // A relative CA file name is resolved in the settings file's directory: "ca.pem" becomes
        // that directory's ca.pem.
        QCOMPARE(r.extraCaFile, QDir(dir.path()).filePath("ca.pem"));
        QCOMPARE(r.timeoutSeconds, 15);
    }
};

// Creates the application object the screen tests need and runs every private slot in order, with
// init() before each.
QTEST_MAIN(TestOnlineProtocol)
#include "test_onlineprotocol.moc"
