#pragma once
// The statements of the appointment screens. Every value comes in as a bound
// parameter.
#include <QString>

namespace appointments::sql {

// The doctors of one clinic (:servisno) or of every clinic, active and of type "D".
QString clinicDoctorsSelect();
QString allDoctorsSelect();
// The computed column of the doctor selects and of the lists: title, a space, name.
inline const QString doktor = QStringLiteral("DOKTOR");

// The clinic's appointment interval (:servisno).
QString intervalSelect();

// The appointment book's list: the clinic's appointments ending on or after the
// day (:servisno, :tarih), in the order of their end (along the index) so that the chosen day's
// rows come first; and its count.
QString bookSelect();
QString bookCount();
// The weekly planner's list: one doctor's appointments ending within the shown
// days (:doktorno, :tarih1, :tarih2), and its count.
QString weekSelect();
QString weekCount();

// The writes of the appointment list: by the row's key as loaded (OLD_PLANNERKEY).
QString insertRow();
QString updateRow();
QString deleteRow();
QString refreshRow();
// The stored row of a key, locked until the write that follows commits.
QString lockRow();
// Another appointment of the doctor overlapping a time range (:doktorno,
// :plannerkey, :bas, :bit). An appointment lasts at most a day, so :sinir, a day
// after :bit, bounds the rows read.
QString overlapSelect();

} // namespace appointments::sql
