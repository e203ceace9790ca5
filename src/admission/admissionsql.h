#pragma once
// The statements of the admission screen and the service line dialog.
#include <QString>
#include <QStringList>

namespace admission::sql {

// Visit rows: the columns a visit save writes.
const QStringList& visitWriteColumns();
QString visitInsert();
QString visitUpdate();
QString visitDelete();
extern const char* const visitEmpty;    // a fresh visit: no row
extern const char* const visitByNumber; // :Hastasira

// Patient master rows (every LHASTA column).
const QStringList& patientColumns();
QString patientInsert();
QString patientUpdate();
extern const char* const patientByNumber; // :deger
extern const char* const patientByIdentity;

// Service lines (every HASTAKABULDETAY column).
const QStringList& lineColumns();
QString lineInsert();
QString lineUpdate();
QString lineDelete();
extern const char* const linesOfVisit; // :HASTASIRA
extern const char* const lineByKey;    // :hastasira, :hdetayno

// Service picker.
extern const char* const pickerActive;
extern const char* const pickerGroup; // :Grup
QString pickerSearch();               // :arama, see ui::typeAheadCondition

extern const char* const serverClock;
extern const char* const doctorsOfClinic; // :servisno
// The column of doctorsOfClinic with the doctor's title and name.
inline constexpr char doctorTitleAndName[] = "DOKTOR";
extern const char* const visitTotals;     // :hastasira
extern const char* const lineSum;         // :P_hastasira
extern const char* const storeVisitTotal; // :htoplam, :p_hastasira
extern const char* const highestVisit;
extern const char* const advanceCounter;
extern const char* const readCounter;
extern const char* const patientExists; // :hastano

// Columns the statements above compute or rename.
inline const QString kClockDate = QStringLiteral("TAR");        // serverClock: the server's date
inline const QString kClockTime = QStringLiteral("SAAT");       // serverClock: the server's time of day
inline const QString kDoctorTitled = QStringLiteral("DOKTOR");  // doctorsOfClinic: title and name
inline const QString kTotalOfLines = QStringLiteral("HTOPLAM"); // visitTotals: the patient's share

// Deleting a visit: the rows of the visit in other tables, before the visit.
const QStringList& visitChildDeletes();

} // namespace admission::sql
