#pragma once
// Posts a SOAP request over HTTPS and waits for the reply: method POST,
// Content-Type "text/xml" with no charset, no SOAPAction header. Only https://
// addresses are used: the facility's user name and password travel in the
// request. The server's certificate is checked against the system's trusted
// authorities and, when given, one extra CA certificate file.
//
// The wait runs a local event loop with a deadline over the whole call
// (connecting, sending and reading the reply), so a server that trickles bytes
// is cut off like a silent one. With a CallMonitor the caller can show that
// the call is waiting and let the user cancel it; without one, user input is
// left out during the wait.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace soap {

// Longest wait the transport accepts for one call, in seconds.
inline constexpr int kMaxTimeoutSeconds = 300;
// Largest reply read: the service's largest answer (a busy day's list) is a
// few hundred kilobytes. A larger reply is cut off unread.
inline constexpr qint64 kMaxReplyBytes = qint64(4) * 1024 * 1024;

// What the caller sees of a call while it waits.
class CallMonitor {
public:
    virtual ~CallMonitor() = default;
    // The request is on its way and waits at most `seconds`; `note` says why
    // that differs from the setting (empty when it does not). Calling `cancel`
    // (from an event while the call waits) ends the call at once with
    // SoapError(Cancelled).
    virtual void callStarted(int seconds, const QString& note, const std::function<void()>& cancel) = 0;
    // The call has ended, answered or not; `cancel` must not be called any more.
    virtual void callEnded() = 0;
};

struct TransportSettings {
    QUrl endpoint;
    QString extraCaFile;     // PEM or DER; empty: the system's authorities only
    int timeoutSeconds = 60; // the whole call; bounded to 1..kMaxTimeoutSeconds
    CallMonitor* monitor = nullptr;
    QString timeoutNote; // shown while waiting: why the time-out is not the one set
};

class SoapTransport {
public:
    explicit SoapTransport(TransportSettings settings) : m_settings(std::move(settings)) {}
    const TransportSettings& settings() const { return m_settings; }

    // The reply document. Throws SoapError: Address for an address that is not
    // https:// (nothing is sent), Certificate for a refused server certificate,
    // Transport for a network failure, Timeout when the whole call took longer
    // than the time-out, Cancelled when the monitor cancelled it, BadReply for
    // a reply larger than kMaxReplyBytes, Fault for a SOAP fault (whatever the
    // HTTP status), Http for another HTTP error.
    QByteArray post(const QByteArray& request) const;

private:
    TransportSettings m_settings;
};

} // namespace soap
