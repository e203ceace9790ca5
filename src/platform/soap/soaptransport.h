#pragma once
// Posts a SOAP request over HTTP(S) and waits for the reply: method POST,
// Content-Type "text/xml" with no charset, no SOAPAction header. The server's
// certificate is checked against the system's trusted authorities and, when
// given, one extra CA certificate file. The wait runs a local event loop that
// leaves out user input, so the window repaints but nothing can be clicked twice.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace soap {

struct TransportSettings {
    QUrl endpoint;
    QString extraCaFile;        // PEM or DER; empty: the system's authorities only
    int timeoutSeconds = 60;
};

class SoapTransport {
public:
    explicit SoapTransport(TransportSettings settings) : m_settings(std::move(settings)) {}
    const TransportSettings& settings() const { return m_settings; }

    // The reply document. Throws SoapError: Certificate for a refused server
    // certificate, Transport for a network failure or time-out, Fault for a
    // SOAP fault (whatever the HTTP status), Http for another HTTP error.
    QByteArray post(const QByteArray& request) const;

private:
    TransportSettings m_settings;
};

} // namespace soap
