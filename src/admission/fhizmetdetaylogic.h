#pragma once
// The logic of the service line dialog fhizmetdetay ("Hizmet Detayı"): one line
// of the admission screen's visit, its date, name, quantity and unit price.
#include "src/platform/db/dataset.h"
#include <QObject>
#include <QVariant>
#include <QVector>

namespace admission {

class FhastaLogic;

class FhizmetdetayLogic : public QObject {
    Q_OBJECT
public:
    FhizmetdetayLogic(FhastaLogic& fhasta, QObject* parent = nullptr);

    db::Dataset tdetay;

    // Opens the admission screen's current line.
    void formShow();
    bool hasLine() const;
    FhastaLogic& fhasta() const { return m_fhasta; }
    // Leaving "Hasta Adet" / "H. Birim Fiyat" after a change.
    void hadetLeft();
    void birimFiyatLeft();
    // "Kaydet": stores the line and brings the visit's totals up to date.
    bool kaydet();

signals:
    void focusIslemTarihi();

private:
    qint64 intOf(const QString& field) const;
    QVector<QVariant> rowValues() const;
    void keepTyped(const QVector<QVariant>& typed);
    bool isZeroOrEmpty(const QString& field) const;
    FhastaLogic& m_fhasta;
};

} // namespace admission
