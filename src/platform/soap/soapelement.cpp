/*
 * Builds and queries a tree of SOAP elements. add appends children and returns *this so that calls
 * chain; child, childText and childInt read the first child with a matching name; findRecordWith
 * searches depth-first for the element that holds a given field.
 */
#include "src/platform/soap/soapelement.h"

namespace soap {

SoapElement& SoapElement::add(const QString& childName, const QString& value)
{
    children.append(SoapElement(childName, value));
    return *this;
}

SoapElement& SoapElement::add(const QString& childName, int value) { return add(childName, QString::number(value)); }

SoapElement& SoapElement::add(SoapElement child)
{
    children.append(std::move(child));
    return *this;
}

const SoapElement* SoapElement::child(const QString& childName) const
{
    for (const SoapElement& c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}

QString SoapElement::childText(const QString& childName) const
{
    const SoapElement* c = child(childName);
    return c ? c->text : QString();
}

int SoapElement::childInt(const QString& childName, bool* ok) const
{
    // ok is set true first, so absent or blank text counts as a valid 0; "12" gives 12, and "abc"
    // gives 0 with ok false.
    const QString t = childText(childName).trimmed();
    if (ok)
        *ok = true;
    if (t.isEmpty())
        return 0;
    bool good = false;
    const int v = t.toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

const SoapElement* SoapElement::findRecordWith(const QString& fieldName) const
{
    // The element itself is checked before its children, so a match found higher on the leftmost
    // path wins over a deeper one.
    if (child(fieldName))
        return this;
    for (const SoapElement& c : children) {
        if (const SoapElement* found = c.findRecordWith(fieldName))
            return found;
    }
    return nullptr;
}

} // namespace soap
