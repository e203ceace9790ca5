#pragma once
// The online protocol request: takes an online protocol number for one visit.
//
// onlineprtal(visit, kind) returns the protocol number, or a failure text that
// begins with "#": "#" + the service's message + " Kodu: " + its code. Callers
// tell them apart by the first character only.
//   kind "POL" (the examination screen): the caller records a new number in its
//     own epikriz row; every other kind ("GLISTE", the visit list) finds the
//     number already recorded through ONLINEPROTOKOLYAZ.
//   A number the service already holds for the visit is reused without taking
//     a new one, and recorded whatever the kind.
// Errors of the database (db::DbError) and of the service's transport, its
// certificate or a SOAP fault (soap::SoapError) are thrown, never turned into a
// "#" text: the caller stops its step and shows the error's message().
// Callers check first that the visit has no number yet.
#include "src/onlineprotocol/onlineprotocolrecords.h"
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include <QDate>
#include <QString>

namespace core {
class Session;
}
namespace db {
class Transaction;
}
namespace soap {
class CallMonitor;
}

namespace onlineprotocol {

inline const QString kKindPol = QStringLiteral("POL");
inline const QString kKindGliste = QStringLiteral("GLISTE");

// Reads the settings file before the call. With a monitor, each service call
// shows that it waits and can be cancelled (soap::SoapError Cancelled).
QString onlineprtal(core::Session& session, int visit, const QString& kind, soap::CallMonitor* monitor = nullptr);
// The same with the service settings given.
QString onlineprtal(core::Session& session, const OnlineProtocolSettings& settings, int visit, const QString& kind,
                    soap::CallMonitor* monitor = nullptr);

// The visit data of one request (the query `tonlineprt`).
struct VisitData {
    QDate hmuatar;
    QString saat, htckimlik, htip, bagliprtno;
    int klinikkod = 0; // none counts as 0
};
// Throws db::DbError when the visit does not exist.
VisitData readVisitData(db::Transaction& tr, int visit);

// The identity number as the service takes it: its digits only (the admission
// screen stores five digits, a blank and six digits).
QString tckDigits(const QString& htckimlik);

// Clears the local record of a number the service no longer holds: the visit
// `gelisSira` when it is one of our visit numbers, and any other visit whose
// epikriz row still holds the number (none for a number another system took).
void clearLocalRecord(db::Transaction& tr, const QString& gelisSira, const QString& no);

// The facility's credentials and institution code (FIRMA.SBAGLIKURUMKOD as decimal text).
struct Facility {
    kullanici credentials;
    QString kurumKodu;
};
// From the shared facility dataset `tfirma` (opened if it is not).
Facility facilityFromTfirma(core::Session& session);
// From the list screen's own query on FIRMA.
Facility facilityFromFirma(db::Transaction& tr);

// ONLINEPROTOKOLYAZ(visit, number, action), committed at once; action "EKLE" or "SİL".
void onlineProtokolYaz(db::Transaction& tr, int visit, const QString& number, const QString& action);

// Dates travel as day.month.year text with two-digit day and month.
QString dateText(const QDate& d);

// USVS_Paket_ID and Protokol_Tipi of a visit type (HTIP).
struct PaketTipi {
    int usvsPaketId;
    int protokolTipi;
};
PaketTipi paketTipi(const QString& htip);

} // namespace onlineprotocol
