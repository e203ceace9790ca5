/*
 * Converts between SoapElement trees and SOAP 1.1 envelope bytes. writeRequest wraps one operation
 * element in Envelope and Body, and writeElement recurses down the tree passing each namespace on.
 * parseDocument reads any reply into a tree using an explicit stack; replyBody and faultText both
 * start from it, find the Body with bodyOf and look for a Fault. replyBody throws on a fault or a
 * malformed envelope, while faultText swallows every SoapError and reports only a fault's text.
 */
#include "src/platform/soap/soapenvelope.h"
#include "src/platform/soap/soaperror.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

void writeElement(QXmlStreamWriter& w, const SoapElement& e, const QString& inheritedNs)
{
    // A default-namespace declaration is written only where the namespace differs from the
    // parent's. An operation in namespace X whose children have an empty ns gets one xmlns="X",
    // and nothing below it does.
    if (e.ns != inheritedNs) {
        w.writeStartElement(e.name);
        w.writeDefaultNamespace(e.ns);
    } else {
        w.writeStartElement(e.name);
    }
    // Text is written only for leaf elements; the text field of an element with children is not
    // written.
    if (e.children.isEmpty()) {
        w.writeCharacters(e.text);
    } else {
        for (const SoapElement& c : e.children) {
            // The child is copied so that filling in its namespace leaves the caller's tree
            // unchanged.
            SoapElement child = c;
            if (child.ns.isEmpty())
                child.ns = e.ns; // parameters and fields share the operation's namespace
            writeElement(w, child, e.ns);
        }
    }
    w.writeEndElement();
}

bool isSoap(const SoapElement& e, const char* name)
{
    // Both the local name and the SOAP 1.1 envelope namespace must match, so an Envelope in any
    // other namespace is not recognised.
    return e.name == QLatin1String(name) && e.ns == QLatin1String(kEnvelopeNs);
}

const SoapElement* bodyOf(const SoapElement& doc)
{
    if (!isSoap(doc, "Envelope"))
        return nullptr;
    for (const SoapElement& c : doc.children) {
        if (isSoap(c, "Body"))
            return &c;
    }
    return nullptr;
}

const SoapElement* faultElement(const SoapElement& body)
{
    for (const SoapElement& c : body.children) {
        if (isSoap(c, "Fault"))
            return &c;
    }
    return nullptr;
}

QString faultOf(const SoapElement& fault)
{
    const QString s = fault.childText(QStringLiteral("faultstring")).trimmed();
    // Example: a blank faultstring with faultcode "soap:Server" gives "soap:Server".
    return s.isEmpty() ? fault.childText(QStringLiteral("faultcode")).trimmed() : s;
}

} // namespace

SoapError faultError(const QString& faultText)
{
    return SoapError(SoapError::Fault,
                     QStringLiteral("Online protokol servisi isteği işleyemedi ve hata bildirdi. Bir süre sonra "
                                    "yeniden deneyin; sürerse servis yetkilisine bildirin."),
                     faultText);
}

QByteArray writeRequest(const SoapElement& operation)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // The prefix is declared before Envelope starts, so Envelope and Body carry the soap: prefix,
    // and the operation then declares its own default namespace.
    w.writeNamespace(QString::fromLatin1(kEnvelopeNs), QStringLiteral("soap"));
    w.writeStartElement(QString::fromLatin1(kEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QString::fromLatin1(kEnvelopeNs), QStringLiteral("Body"));
    writeElement(w, operation, QString());
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

SoapElement parseDocument(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    // The open elements, outermost first; each is appended to its parent when
    // it ends. Text is kept for leaf elements only.
    QList<SoapElement> open;
    QList<QString> texts;
    SoapElement root;
    bool found = false;
    // open.size() counts the open ancestors: with 64 elements open, the 65th start element throws
    // before it is read.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // A second top-level element after the root has closed is raised as a reader error, so
            // it ends in the BadReply below with the reader's message.
            if (found && open.isEmpty()) {
                r.raiseError(QStringLiteral("Extra content at end of document."));
                break;
            }
            if (open.size() >= kMaxReplyDepth)
                throw SoapError(SoapError::BadReply,
                                QStringLiteral("Online protokol servisinin yanıtı okunamadı: yanıt %1 düzeyden daha "
                                               "derin iç içe öğeler içeriyor. Bir süre sonra yeniden deneyin; "
                                               "sürerse servis yetkilisine bildirin.")
                                    .arg(kMaxReplyDepth),
                                QStringLiteral("XML nesting deeper than %1 levels").arg(kMaxReplyDepth));
            SoapElement e;
            e.name = r.name().toString();
            e.ns = r.namespaceUri().toString();
            open.append(std::move(e));
            texts.append(QString());
        } else if (r.isCharacters() && !open.isEmpty()) {
            texts.last() += r.text();
        } else if (r.isEndElement() && !open.isEmpty()) {
            SoapElement e = open.takeLast();
            const QString text = texts.takeLast();
            // An element with children drops its accumulated text, including the whitespace
            // between its children.
            if (e.children.isEmpty())
                e.text = text;
            if (open.isEmpty()) {
                root = std::move(e);
                found = true;
            } else {
                open.last().children.append(std::move(e));
            }
        }
    }
    // When no root was found and the reader reports no error of its own, the detail is "empty
    // reply"; otherwise it is the reader's error text.
    if (r.hasError() || !found)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtı okunamadı (bozuk XML). Bir süre sonra "
                                       "yeniden deneyin; sürerse servis yetkilisine bildirin."),
                        found || r.hasError() ? r.errorString() : QStringLiteral("empty reply"));
    return root;
}

SoapElement replyBody(const QByteArray& xml)
{
    const SoapElement doc = parseDocument(xml);
    const SoapElement* body = bodyOf(doc);
    if (!body)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtı bir SOAP zarfı değil. Servis adresini "
                                       "(orvelta.ini, adres) denetleyin."));
    // A fault is looked for before content is required, so a Body that holds only a Fault throws
    // Fault, not BadReply.
    if (const SoapElement* fault = faultElement(*body))
        throw faultError(faultOf(*fault));
    if (body->children.isEmpty())
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtı boş. Bir süre sonra yeniden deneyin."));
    // Only the first child of Body is returned; any others are ignored.
    return body->children.first();
}

std::optional<QString> faultText(const QByteArray& xml)
{
    // Parse errors are caught, so a body that is not XML, such as an HTML error page, gives
    // nullopt and post goes on to its HTTP status check.
    try {
        const SoapElement doc = parseDocument(xml);
        const SoapElement* body = bodyOf(doc);
        const SoapElement* fault = body ? faultElement(*body) : nullptr;
        if (fault)
            return faultOf(*fault);
        return std::nullopt;
    } catch (const SoapError&) {
        return std::nullopt;
    }
}

} // namespace soap
