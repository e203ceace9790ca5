/*
 * Sends one SOAP request over HTTPS and turns every way the call can end into either the reply
 * bytes or a SoapError. post checks the address and builds a request with peer verification and
 * manual redirects. It then runs a local event loop until the reply finishes. A deadline timer, a
 * size bound enforced as data arrives, and an optional CallMonitor cancel callback can each end
 * the wait early by setting a flag and aborting the reply. After the loop, the flags, the reply's
 * error and the HTTP status are checked in a fixed order, so the most specific cause is the one
 * reported.
 */
#include "src/platform/soap/soaptransport.h"
#include "src/platform/soap/soapenvelope.h"
#include "src/platform/soap/soaperror.h"
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>

namespace soap {

namespace {

QList<QSslCertificate> readCaFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Güvenilen sertifika dosyası okunamadı: %1. Ayarlar dosyasındaki "
                                       "(orvelta.ini) ek_ca_sertifika değerini denetleyin.")
                            .arg(path),
                        f.errorString());
    // At most kMaxReplyBytes of the CA file are read. PEM is tried first and DER only when PEM
    // yields nothing; a file with no certificate in either form throws Certificate.
    const QByteArray data = f.read(kMaxReplyBytes);
    QList<QSslCertificate> certs = QSslCertificate::fromData(data, QSsl::Pem);
    if (certs.isEmpty())
        certs = QSslCertificate::fromData(data, QSsl::Der);
    if (certs.isEmpty())
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Güvenilen sertifika dosyasında sertifika bulunamadı: %1. Ayarlar dosyasındaki "
                                       "(orvelta.ini) ek_ca_sertifika değerini denetleyin.")
                            .arg(path));
    return certs;
}

void checkAddress(const QUrl& url)
{
    // User info is stripped from the URL put in the detail, so a user name or password in the
    // address is not shown.
    if (!url.isValid() || url.host().isEmpty())
        throw SoapError(SoapError::Address,
                        QStringLiteral("Online protokol servis adresi geçersiz. Ayarlar dosyasındaki (orvelta.ini) "
                                       "adres değerini düzeltin."),
                        url.toString(QUrl::RemoveUserInfo));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw SoapError(SoapError::Address,
                        QStringLiteral("Online protokol servis adresi https:// ile başlamalıdır; tesisin kullanıcı "
                                       "adı ve şifresi şifrelenmemiş bir bağlantıyla gönderilmez, hiçbir şey "
                                       "gönderilmedi. Ayarlar dosyasındaki (orvelta.ini) adres değerini düzeltin."),
                        url.toString(QUrl::RemoveUserInfo));
}

// Tells the monitor that the call ended, however it ends.
struct MonitorGuard {
    CallMonitor* monitor;
    // The destructor runs both on a normal return from the loop and when an exception is thrown,
    // so callEnded follows each callStarted; a null monitor makes it do nothing.
    ~MonitorGuard()
    {
        if (monitor)
            monitor->callEnded();
    }
};

} // namespace

QByteArray SoapTransport::post(const QByteArray& request) const
{
    const QUrl& url = m_settings.endpoint;
    checkAddress(url);
    // A setting of 0 or below becomes 1 s and 1000 becomes 300 s; the messages below use this
    // bounded value.
    const int seconds = qBound(1, m_settings.timeoutSeconds, kMaxTimeoutSeconds);

    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are not followed, so a 3xx answer reaches the status check below and throws Http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!m_settings.extraCaFile.isEmpty())
        ssl.addCaCertificates(readCaFile(m_settings.extraCaFile));
    // VerifyPeer makes the handshake fail on a certificate problem, and the sslErrors handler only
    // records the problems without ignoring them.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(ssl);

    QNetworkAccessManager nam;
    // The reply is held by a QPointer, so the cancel callback can tell whether it has already been
    // deleted.
    QPointer<QNetworkReply> reply = nam.post(req, request);
    QStringList sslProblems;
    QByteArray body;
    bool tooLarge = false, timedOut = false, cancelled = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&sslProblems](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            sslProblems << e.errorString();
        // Not ignored: the handshake fails and the reply ends with an error.
    });
    // The reply is read as it comes, so an oversized one is cut off before it
    // is all in memory; a declared length over the bound ends it at once.
    auto refuseIfTooLarge = [&](qint64 size) {
        // The tooLarge flag also prevents a second abort; abort makes the reply finish, which
        // quits the loop.
        if (size > kMaxReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [&] { refuseIfTooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (tooLarge)
            return;
        // Reads only up to kMaxReplyBytes + 1 bytes in total. Example: with 4,194,000 bytes held
        // and 500 available, 305 are read; 4,194,305 + 195 is over the bound, so the reply is
        // aborted.
        body += reply->read(kMaxReplyBytes + 1 - body.size());
        refuseIfTooLarge(body.size() + reply->bytesAvailable());
    });

    QEventLoop loop;
    // A reply that finished before exec would make this quit too early, which is why the loop runs
    // only when isFinished is false.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(seconds * 1000);
    if (!reply->isFinished()) {
        MonitorGuard guard{m_settings.monitor};
        if (m_settings.monitor) {
            // The callback checks the reply first, so a cancel that arrives after the call has
            // finished changes nothing.
            m_settings.monitor->callStarted(seconds, m_settings.timeoutNote, [&cancelled, reply] {
                if (reply && !reply->isFinished()) {
                    cancelled = true;
                    reply->abort();
                }
            });
            loop.exec();
        } else {
            // Without a monitor, keyboard and mouse events are held back during the wait, while
            // timers and network events still run.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    deadline.stop();

    // Picks up bytes that were buffered after the last readyRead.
    if (!tooLarge && reply->isOpen()) // an aborted reply is closed
        body += reply->read(kMaxReplyBytes + 1 - body.size());
    // Catches a reply that went over the bound during that final read.
    if (body.size() > kMaxReplyBytes)
        tooLarge = true;
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Every value needed later is taken before the reply is deleted.
    delete reply;

    // Cancel and timeout both abort the reply, so it also carries a network error; checking the
    // flags first reports the real cause instead of a transport failure.
    if (cancelled)
        throw SoapError(SoapError::Cancelled,
                        QStringLiteral("Online protokol servisi çağrısı iptal edildi; servisin yanıtı beklenmedi."));
    if (timedOut)
        throw SoapError(SoapError::Timeout,
                        QStringLiteral("Online protokol servisi %1 saniye içinde yanıt vermedi; çağrı durduruldu. "
                                       "Ağ bağlantısını denetleyip yeniden deneyin.")
                            .arg(seconds),
                        QStringLiteral("no complete answer within %1 s").arg(seconds));
    if (tooLarge)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtı çok büyük (%1 MB'tan fazla) ve okunmadı. "
                                       "Bir süre sonra yeniden deneyin; sürerse servis yetkilisine bildirin.")
                            .arg(kMaxReplyBytes / (qint64(1024) * 1024)),
                        QStringLiteral("reply larger than %1 bytes").arg(kMaxReplyBytes));
    // This comes before the transport check because a failed handshake also leaves the status at
    // 0.
    if (!sslProblems.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        sslProblems.removeDuplicates();
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Online protokol servisinin sertifikası doğrulanamadı; güvenli bağlantı "
                                       "kurulamadığı için istek gönderilmedi. Servis adresini ve ayarlar "
                                       "dosyasındaki (orvelta.ini) ek_ca_sertifika değerini denetleyin."),
                        sslProblems.isEmpty() ? errorString : sslProblems.join(QStringLiteral("; ")));
    }
    // Status 0 means no HTTP answer arrived at all.
    if (status == 0 && error != QNetworkReply::NoError)
        throw SoapError(SoapError::Transport,
                        QStringLiteral("Online protokol servisine ulaşılamadı ya da yanıtı yarıda kesildi. Ağ "
                                       "bağlantısını ve servis adresini denetleyip yeniden deneyin."),
                        errorString);
    // A SOAP fault comes with status 500; its own text says more than the status.
    if (const auto fault = faultText(body))
        throw faultError(*fault);
    // Example: a 404 with an HTML page is not a fault, so it throws Http with "HTTP 404" and the
    // server's reason phrase.
    if (status < 200 || status > 299)
        throw SoapError(SoapError::Http,
                        QStringLiteral("Online protokol servisi isteği kabul etmedi (HTTP %1). Servis adresini "
                                       "denetleyip yeniden deneyin.")
                            .arg(status),
                        QStringLiteral("HTTP %1 %2").arg(status).arg(reason.isEmpty() ? errorString : reason));
    // A 2xx status together with an error means the body was cut off after the headers.
    if (error != QNetworkReply::NoError)
        throw SoapError(SoapError::Transport,
                        QStringLiteral("Online protokol servisinin yanıtı yarıda kesildi. Ağ bağlantısını "
                                       "denetleyip yeniden deneyin."),
                        errorString);
    return body;
}

} // namespace soap
