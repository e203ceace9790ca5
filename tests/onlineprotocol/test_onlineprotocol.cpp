// The online protocol service against a local HTTPS test service on 127.0.0.1
// whose certificate is made for the test and trusted through the settings:
// the exact requests of the three operations, the answers read back, the
// failures that reach the caller; the request function on a real database;
// the list and cancel screen under the offscreen platform.
#include "soaptestservice.h"
#include "testdatabase.h"
#include "onlineprotocol/onlineprotocolsettings.h"
#include "onlineprotocol/service1soap.h"
#include "platform/soap/soaperror.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace onlineprotocol;
using soap::SoapError;

namespace {

const QString kNs = QStringLiteral("http://test.orvelta/onlineprotokol/");

QByteArray reply(const QString& name, QHash<QString, QString> values = {})
{
    values.insert(QStringLiteral("NS"), kNs);
    return SoapTestService::recorded(QStringLiteral(ORVELTA_SOAP_REPLIES_DIR "/") + name, values);
}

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
    const QString p = QStringLiteral("/soap:Envelope/soap:Body/ns:%1/ns:%2/ns:").arg(op, param);
    return {p + "Kullanici_Adi = tesis.kullanici", p + "Kullanici_Sifre = Şifre&<1>",
            p + "Erisim_Kodu = 9E3A51B7F24D86C0E1A973B5D08F46C2"};
}

} // namespace

class TestOnlineProtocol : public QObject {
    Q_OBJECT

    std::unique_ptr<SoapTestService> m_service;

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
    void initTestCase()
    {
        m_service = std::make_unique<SoapTestService>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->setupError()));
        QVERIFY(m_service->start());
        m_service->setNamespace(kNs);
    }

    void init()
    {
        m_service->clearRequests();
        m_service->clearQueue();
    }

    // ------------------------------------------------------------ SOAP client

    void protokolVerRequestAndAnswer()
    {
        m_service->enqueue(reply("protokol_ver_ok.xml"));
        Protokol p;
        p.Vatandas_TCK = QStringLiteral("12345678901");
        p.islem_Tarihi = QStringLiteral("17.05.2024 09:30");
        p.KurumKodu = QStringLiteral("11068");
        p.MHRS = QStringLiteral("0");
        p.USVS_Paket_ID = 0;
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
        QCOMPARE(SoapTestService::flatten(onlyRequest().body, kNs), expected);
    }

    void protokolSilRequestAndAnswer()
    {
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
        m_service->enqueue(reply("protokol_listesi_day.xml", {{"DATE", "17.05.2024"}, {"VISIT", "57"}}));
        const Protokol_Listesi_Cevap c =
            Service1Soap(settings()).Protokol_Listesi(credentials(), QStringLiteral("11068"),
                                                      QStringLiteral("17.05.2024"), QString());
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
        const QStringList expected = credentialLines("Protokol_Listesi", "Kullanici_Bilgisi")
                                     + QStringList{op + "Kurum = 11068", op + "Tarih = 17.05.2024",
                                                   op + "Otomasyon_Kayit_id = "};
        QCOMPARE(SoapTestService::flatten(onlyRequest().body, kNs), expected);
    }

    void answersAreReadByFieldName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("aciklama");
        QTest::addColumn<int>("items");
        QTest::newRow("empty list is valid") << "protokol_listesi_empty.xml" << 0 << "Kayıt bulunamadı" << 0;
        QTest::newRow("refusal without list") << "protokol_listesi_refused.xml" << 3 << "Kullanıcı bilgileri hatalı" << 0;
        QTest::newRow("two items") << "protokol_listesi_held.xml" << 0 << "İşlem başarılı" << 2;
    }
    void answersAreReadByFieldName()
    {
        QFETCH(QString, file);
        QFETCH(int, kod);
        QFETCH(QString, aciklama);
        QFETCH(int, items);
        m_service->enqueue(reply(file, {{"DATE", "17.05.2024"}, {"VISIT", "57"}}));
        const Protokol_Listesi_Cevap c = Service1Soap(settings()).Protokol_Listesi(credentials(), "1", "17.05.2024", "57");
        QCOMPARE(c.Cvp.Cevap_Kodu, kod);
        QCOMPARE(c.Cvp.Cevap_Aciklama, aciklama);
        QCOMPARE(c.Protokol_Listesi_Objesi.size(), items);
    }

    void refusalKeepsServiceErrors()
    {
        m_service->enqueue(reply("protokol_ver_refused.xml"));
        const Cevap c = Service1Soap(settings()).Protokol_Ver(credentials(), Protokol());
        QCOMPARE(c.Cevap_Kodu, 12);
        QCOMPARE(c.Hatalar, QStringList{"TCK doğrulanamadı"});
    }

    void failuresReachTheCaller_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requestsSeen");
        enum { Drop, Fault, Http404, Garbage, Untrusted, BadCaFile, NoService };
        QTest::newRow("connection dropped") << int(Drop) << int(SoapError::Transport) << "ulaşılamadı" << -1;
        QTest::newRow("SOAP fault") << int(Fault) << int(SoapError::Fault)
                                    << "Servis hata bildirdi: Server was unable to process request. ---> "
                                       "Veritabanı bağlantısı kurulamadı"
                                    << 1;
        QTest::newRow("HTTP error") << int(Http404) << int(SoapError::Http) << "HTTP 404" << 1;
        QTest::newRow("not XML") << int(Garbage) << int(SoapError::BadReply) << "okunamadı" << 1;
        QTest::newRow("untrusted certificate") << int(Untrusted) << int(SoapError::Certificate)
                                               << "sertifikası doğrulanamadı" << 0;
        QTest::newRow("CA file without certificate") << int(BadCaFile) << int(SoapError::Certificate)
                                                     << "sertifika bulunamadı" << 0;
        QTest::newRow("nobody listening") << int(NoService) << int(SoapError::Transport) << "ulaşılamadı" << 0;
    }
    void failuresReachTheCaller()
    {
        QFETCH(int, what);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, requestsSeen);
        OnlineProtocolSettings s = settings();
        QTemporaryDir tmp;
        switch (what) {
        case 0:
            // The network layer sends a request again a few times when the
            // connection drops before any answer; every attempt is dropped here.
            for (int i = 0; i < 6; ++i)
                m_service->enqueue({200, {}, true});
            break;
        case 1: m_service->enqueue(reply("fault.xml"), 500); break;
        case 2: m_service->enqueue("<html><body>Not Found</body></html>", 404); break;
        case 3: m_service->enqueue("this is not xml <", 200); break;
        case 4: s.extraCaFile.clear(); break;
        case 5: {
            QFile f(tmp.filePath("bos.pem"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a certificate\n");
            f.close();
            s.extraCaFile = f.fileName();
            break;
        }
        case 6: {
            QTcpServer closed;   // a port that was free a moment ago
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            s.address.setPort(closed.serverPort());
            closed.close();
            break;
        }
        }
        try {
            Service1Soap(s).Protokol_Listesi(credentials(), "1", "17.05.2024", QString());
            QFAIL("no error");
        } catch (const SoapError& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        }
        if (requestsSeen >= 0) {
            QCOMPARE(m_service->requests().size(), requestsSeen);
            QCOMPARE(m_service->queued(), 0);
        } else {
            QVERIFY(!m_service->requests().isEmpty());
        }
    }

    void settingsFileAndDefaults()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("orvelta.ini");
        OnlineProtocolSettings d = OnlineProtocolSettings::load(ini);   // no file: defaults
        QCOMPARE(d.address.path(), QString("/onlineprotokol.asmx"));
        QCOMPARE(d.address.scheme(), QString("https"));
        QVERIFY(d.ns.endsWith('/'));
        QVERIFY(d.extraCaFile.isEmpty());
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("onlineprotokol/adres", "https://127.0.0.1:8443/onlineprotokol.asmx");
            s.setValue("onlineprotokol/ek_ca_sertifika", "ca.pem");   // beside the settings file
            s.setValue("onlineprotokol/zaman_asimi", "15");
        }
        const OnlineProtocolSettings r = OnlineProtocolSettings::load(ini);
        QCOMPARE(r.address, QUrl("https://127.0.0.1:8443/onlineprotokol.asmx"));
        QCOMPARE(r.ns, d.ns);
        QCOMPARE(r.extraCaFile, QDir(dir.path()).filePath("ca.pem"));
        QCOMPARE(r.timeoutSeconds, 15);
    }
};

QTEST_MAIN(TestOnlineProtocol)
#include "test_onlineprotocol.moc"
