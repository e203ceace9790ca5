#include "soaptransport.h"
#include "soapenvelope.h"
#include "soaperror.h"
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>

namespace soap {

namespace {

QList<QSslCertificate> readCaFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Güvenilen sertifika dosyası okunamadı: %1 (%2)").arg(path, f.errorString()));
    const QByteArray data = f.readAll();
    QList<QSslCertificate> certs = QSslCertificate::fromData(data, QSsl::Pem);
    if (certs.isEmpty())
        certs = QSslCertificate::fromData(data, QSsl::Der);
    if (certs.isEmpty())
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Güvenilen sertifika dosyasında sertifika bulunamadı: %1").arg(path));
    return certs;
}

} // namespace

QByteArray SoapTransport::post(const QByteArray& request) const
{
    const QUrl& url = m_settings.endpoint;
    if (!url.isValid() || url.host().isEmpty())
        throw SoapError(SoapError::Transport,
                        QStringLiteral("Online protokol servis adresi geçersiz: %1").arg(url.toString()));

    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(qMax(1, m_settings.timeoutSeconds) * 1000);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        if (!m_settings.extraCaFile.isEmpty())
            ssl.addCaCertificates(readCaFile(m_settings.extraCaFile));
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        req.setSslConfiguration(ssl);
    }

    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.post(req, request);
    QStringList sslProblems;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&sslProblems](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            sslProblems << e.errorString();
        // Not ignored: the handshake fails and the reply ends with an error.
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QByteArray body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    delete reply;

    if (!sslProblems.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        sslProblems.removeDuplicates();
        throw SoapError(SoapError::Certificate,
                        QStringLiteral("Online protokol servisinin sertifikası doğrulanamadı: %1")
                            .arg(sslProblems.isEmpty() ? errorString : sslProblems.join(QStringLiteral("; "))));
    }
    if (status == 0 && error != QNetworkReply::NoError) {
        const QString why = error == QNetworkReply::OperationCanceledError
                                ? QStringLiteral("zaman aşımı (%1 sn)").arg(m_settings.timeoutSeconds)
                                : errorString;
        throw SoapError(SoapError::Transport, QStringLiteral("Online protokol servisine ulaşılamadı: %1").arg(why));
    }
    // A SOAP fault comes with status 500; its own text says more than the status.
    if (const auto fault = faultText(body))
        throw SoapError(SoapError::Fault, QStringLiteral("Servis hata bildirdi: %1").arg(*fault));
    if (status < 200 || status > 299)
        throw SoapError(SoapError::Http, QStringLiteral("Online protokol servisi HTTP %1 %2 yanıtı verdi.")
                                             .arg(status)
                                             .arg(reason.isEmpty() ? errorString : reason));
    return body;
}

} // namespace soap
