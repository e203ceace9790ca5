#pragma once
// The one error of the SOAP client: a transport failure, an HTTP error, a
// refused certificate or a SOAP fault. The message is meant for the user.
#include <QString>
#include <stdexcept>

namespace soap {

class SoapError : public std::runtime_error {
public:
    enum Kind { Transport, Certificate, Http, Fault, BadReply };

    SoapError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace soap
