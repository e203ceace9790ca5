#pragma once
// Bringing the patient master row (LHASTA) up to date from the visit on the
// admission screen when the user leaves the visit ("Yeni (F2)" or closing):
// the 22 compared fields, the change notice "Hasta Bilgilerini Güncelleme!!"
// and, on OK, the update of the master row through the screen's `thasta`.
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace admission {

class FhastaLogic;

// One line of the change notice.
struct PatientChange {
    QString oldLabel, oldValue, newLabel, newValue;
    bool operator==(const PatientChange&) const = default;
};

class PatientSync {
public:
    enum class Result { NoVisit, Created, Unchanged, Cancelled, Updated, Failed };

    explicit PatientSync(FhastaLogic& fhasta);

    // Runs the whole synchronisation for the visit on the screen.
    Result synchronise();

    using Values = std::function<QVariant(const QString& column)>;
    // The differences between the master row (`patient`) and the visit, in the
    // order of the compared fields.
    static QVector<PatientChange> compare(const Values& visit, const Values& patient);
    // The notice: one line per change, each ended by a carriage return.
    static QString noticeText(const QVector<PatientChange>& changes);
    // A field value as the notice shows it (dates dd.mm.yyyy, empty for NULL).
    static QString valueText(const QVariant& v);

    static const QString kCaption;

private:
    bool update();
    FhastaLogic& m_fhasta;
};

} // namespace admission
