#pragma once
// An XML element as SOAP messages use it: a local name, a namespace, text or
// child elements. Requests are built from these and replies read into them.
#include <QList>
#include <QString>

namespace soap {

struct SoapElement {
    QString name; // local name
    QString ns;   // namespace URI
    QString text; // the element's own text (leaf elements)
    QList<SoapElement> children;

    SoapElement() = default;
    SoapElement(QString name, QString text = {}) : name(std::move(name)), text(std::move(text)) {}

    // Adds a leaf child and returns *this, for building records field by field.
    SoapElement& add(const QString& childName, const QString& value);
    SoapElement& add(const QString& childName, int value);
    SoapElement& add(SoapElement child);

    // The first child with this local name, or null.
    const SoapElement* child(const QString& childName) const;
    // The text of the first child with this local name (empty when absent).
    QString childText(const QString& childName) const;
    // An Integer field: absent or empty counts as 0; text that is not a number
    // makes ok false.
    int childInt(const QString& childName, bool* ok = nullptr) const;
    // The first element, this one or below it in document order, that has a
    // child with this local name: how a record is found whatever the reply's
    // wrapper elements are called.
    const SoapElement* findRecordWith(const QString& fieldName) const;
};

} // namespace soap
