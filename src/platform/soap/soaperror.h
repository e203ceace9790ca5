#pragma once
// The one error of the SOAP client: a refused address, a transport failure, a
// time-out, a call cancelled by the user, an HTTP error, a refused certificate,
// a SOAP fault or a reply that cannot be read. The message is a Turkish
// sentence for the user (what failed and what to do); the detail is the
// original text of the network library or the service, shown under it.
#include <QString>
#include <stdexcept>

namespace soap {

class SoapError : public std::runtime_error {
public:
    enum Kind { Transport, Certificate, Http, Fault, BadReply, Address, Timeout, Cancelled };

    SoapError(Kind kind, const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_detail(detail)
    {}
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }
    // The service's answer may have been lost on the way: the operation may or
    // may not have been carried out at the service.
    bool answerMayBeLost() const { return m_kind == Transport || m_kind == Timeout || m_kind == BadReply; }

private:
    Kind m_kind;
    QString m_message;
    QString m_detail;
};

} // namespace soap
