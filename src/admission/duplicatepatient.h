#pragma once
// Finding a patient a new registration may duplicate: one with the same
// identity number, or with the same surname, name and birth date. Names match
// as the patient lists' Turkish collation upper-cases them (ı and I, i and İ
// are pairs), so "Yılmaz" and "YILMAZ" are the same surname. Both look-ups
// read an index: the identity index, and the birth date and surname index.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

namespace admission {

struct PatientMatch {
    qint64 hastano = 0;
    QString soyad, ad, tckimlik;
    QDate dogtar;
    QDate lastVisit; // invalid when the patient has no visit
};

// The first patient with the identity number (when one is typed), else the
// first with the surname, name and birth date (when all three are typed).
std::optional<PatientMatch> findDuplicatePatient(db::Transaction& tr, const QString& tckimlik, const QString& soyad,
                                                 const QString& ad, const QDate& dogtar);

// The question asked before a new patient is made: who exists already and
// whether to use that record ("Evet"), make a new one ("Hayır") or go back.
QString duplicateQuestion(const PatientMatch& m);

} // namespace admission
