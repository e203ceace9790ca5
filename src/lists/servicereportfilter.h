#pragma once
// The filters the two service reports share and the conditions they give on
// the service lines (alias y), the report title
// from the chosen dates, and the choosers' lists. Also what both report
// logics are made of (a result dataset, a printed layout, the session).
#include "src/lists/listquery.h"
#include "src/platform/db/dataset.h"
#include "src/platform/report/layout.h"
#include <QObject>
#include <QVariant>
#include <memory>

namespace core {
class Session;
}
namespace report {
class MemoryTable;
}

namespace lists {

struct ServiceFilter {
    QVariant poliklinik; // SERVISNO (service report)
    QVariant grup;       // HHIZMETGRUPKOD
    QVariant tur;        // ALTTURNO
    QString hizmet;      // HHIZMETKOD
    QVariant kurumgrup;  // KURUMGRUPNO (service report)
    QVariant doktor;     // DOKTORNO (service/patient report)
    QString geltip;      // HTIP (service/patient report; its condition is that report's own)
    bool ameliyat = false;
    QDate tar1, tar2;
};

// The operations group of services ("Ameliyatlar").
inline constexpr int kAmeliyatGrup = 4;

// The conditions, each beginning with " and ", for lines with a doctor.
// Refuses an end date before the start date.
QString serviceConditions(const ServiceFilter& f, QVariantHash& params, QString* refusal);

// "dd.mm.yyyy TARİHLİ HİZMET RAPORU", "from - to TARİHLER ARASI HİZMET RAPORU" or "HİZMET RAPORU".
QString raporBaslik(const QDate& from, const QDate& to);

// The choosers: service groups and services as they occur on service lines,
// and the doctors of the lines with their clinics.
QString serviceGroupChooserSql();
QString serviceChooserSql(bool namedOnly, bool byName);
QString doctorChooserSql();

// Computed columns of the reports.
inline const QString kKurumAdet = QStringLiteral("KURUMADET");
inline const QString kKurumFiyat = QStringLiteral("KURUMFIYAT");
inline const QString kVezneAdet = QStringLiteral("VEZNEADET");
inline const QString kVezneFiyat = QStringLiteral("VEZNEFIYAT");
inline const QString kAdSoy = QStringLiteral("ADSOY");
inline const QString kGrupAdi = QStringLiteral("HIZMETADI");
inline const QString kDoktorAd = QStringLiteral("AD");

} // namespace lists
