#pragma once
// SOAP 1.1 envelopes, document style, UTF-8: a request body holds one element
// named after the operation in the service's namespace, its children the
// parameters in order; every element below it is in the same namespace.
#include "src/platform/soap/soapelement.h"
#include <QByteArray>
#include <optional>

namespace soap {

inline constexpr char kEnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";

// Deepest element nesting a reply may have. The service's answers are six
// levels deep; a reply nested far deeper is broken or hostile and is refused
// before it is read into a tree.
inline constexpr int kMaxReplyDepth = 64;

// The request document for `operation` (its name and ns are used; its children
// are the parameters).
QByteArray writeRequest(const SoapElement& operation);

// Reads any XML document into an element tree, without recursion. Throws
// SoapError(BadReply) when the text is not well-formed XML or nests deeper
// than kMaxReplyDepth.
SoapElement parseDocument(const QByteArray& xml);

// The first element inside the envelope's Body. Throws SoapError: Fault with
// the fault's text when the body holds a SOAP fault, BadReply when the document
// is not a SOAP envelope with a body element.
SoapElement replyBody(const QByteArray& xml);

// The fault text when the document is a SOAP fault (faultstring, or the
// faultcode when there is no string); nothing otherwise.
std::optional<QString> faultText(const QByteArray& xml);

class SoapError;
// The error of a SOAP fault: a Turkish message with the fault's text as detail.
SoapError faultError(const QString& faultText);

} // namespace soap
