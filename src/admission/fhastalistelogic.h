#pragma once
// The patient search dialog fhastaliste ("Hasta Listesi"): LHASTA searched by
// one of five keys, the first filled one in their order, and the chosen
// patient handed to the visit on the admission screen.
#include "src/platform/db/dataset.h"
#include <QObject>
#include <QString>
#include <array>

namespace admission {

class FhastaLogic;

// The search fields, in their order on the dialog and in the Enter/Up/Down cycle.
enum class FhastalisteField { KayNo, TcNo, Soyad, Sicil, Seri };
inline constexpr int kFhastalisteFields = 5;

class FhastalisteLogic : public QObject {
    Q_OBJECT
public:
    explicit FhastalisteLogic(FhastaLogic& fhasta, QObject* parent = nullptr);

    db::Dataset tliste; // the rows found
    db::Dataset tkurum; // institutions, for the "Kurum" column

    // Show: empty fields, no rows.
    void formShow();
    // "Temizle".
    void temizle();
    void setField(FhastalisteField f, const QString& text) { m_fields[size_t(f)] = text; }
    QString field(FhastalisteField f) const { return m_fields[size_t(f)]; }
    // "Ara (F12)": false (and nothing happens) when every field is empty.
    bool ara();
    // The field Enter/Down (forward) or Up leads to from `f`.
    static FhastalisteField neighbour(FhastalisteField f, bool forward);
    // Copies the current row into the visit; false when the list is empty.
    bool pick();

signals:
    void fieldsChanged();

private:
    FhastaLogic& m_fhasta;
    std::array<QString, kFhastalisteFields> m_fields;
};

// The part of a LIKE pattern before its first wildcard: `col starting with` it
// lets the server use the column's index while LIKE keeps the full meaning.
QString likePrefix(const QString& pattern);

} // namespace admission
