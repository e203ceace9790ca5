#include "soapenvelope.h"
#include "soaperror.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

void writeElement(QXmlStreamWriter& w, const SoapElement& e, const QString& inheritedNs)
{
    if (e.ns != inheritedNs) {
        w.writeStartElement(e.name);
        w.writeDefaultNamespace(e.ns);
    } else {
        w.writeStartElement(e.name);
    }
    if (e.children.isEmpty()) {
        w.writeCharacters(e.text);
    } else {
        for (const SoapElement& c : e.children) {
            SoapElement child = c;
            if (child.ns.isEmpty())
                child.ns = e.ns;   // parameters and fields share the operation's namespace
            writeElement(w, child, e.ns);
        }
    }
    w.writeEndElement();
}

SoapElement readElement(QXmlStreamReader& r)
{
    SoapElement e;
    e.name = r.name().toString();
    e.ns = r.namespaceUri().toString();
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            e.children.append(readElement(r));
        else if (r.isCharacters())
            text += r.text();
        else if (r.isEndElement())
            break;
    }
    if (e.children.isEmpty())
        e.text = text;
    return e;
}

bool isSoap(const SoapElement& e, const char* name)
{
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
    return s.isEmpty() ? fault.childText(QStringLiteral("faultcode")).trimmed() : s;
}

} // namespace

QByteArray writeRequest(const SoapElement& operation)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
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
    SoapElement root;
    bool found = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && !found) {
            root = readElement(r);
            found = true;
        }
    }
    if (r.hasError() || !found)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Servisin yanıtı okunamadı (XML hatası: %1).")
                            .arg(found ? r.errorString() : QStringLiteral("boş yanıt")));
    return root;
}

SoapElement replyBody(const QByteArray& xml)
{
    const SoapElement doc = parseDocument(xml);
    const SoapElement* body = bodyOf(doc);
    if (!body)
        throw SoapError(SoapError::BadReply, QStringLiteral("Servisin yanıtı bir SOAP zarfı değil."));
    if (const SoapElement* fault = faultElement(*body))
        throw SoapError(SoapError::Fault, QStringLiteral("Servis hata bildirdi: %1").arg(faultOf(*fault)));
    if (body->children.isEmpty())
        throw SoapError(SoapError::BadReply, QStringLiteral("Servisin yanıtı boş."));
    return body->children.first();
}

std::optional<QString> faultText(const QByteArray& xml)
{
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
