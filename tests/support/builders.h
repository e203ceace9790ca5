#pragma once
// Small builders for test data: each stores one row with keys of its own
// (past every key the database holds) and returns them, so that a test names
// only what it created and never the demo data's numbers. Each commits.
#include "src/platform/db/database.h"
#include <QDate>
#include <QVariantHash>

namespace build {

// A patient master row; extra columns override the defaults. Returns its HASTANO.
qint64 patient(db::Transaction& tr, const QString& soyad = QStringLiteral("TESTOĞLU"),
               const QString& ad = QStringLiteral("AYŞE"), const QVariantHash& extra = {});

// A visit of the patient; extra columns override the defaults. Without
// SERVISNO and DOKTORNO in `extra` the visit gets a clinic and a doctor of it
// built for it alone; a test that names one of them names what it needs, and
// the other stays empty unless named too. Returns its HASTASIRA.
qint64 visit(db::Transaction& tr, qint64 hastano, const QVariantHash& extra = {});

// A service line of the visit at a price (whole liras); extra columns override
// the defaults. Returns its HDETAYNO.
qint64 line(db::Transaction& tr, qint64 hastasira, qint64 price, const QString& hizmetkod = QStringLiteral("T1"),
            const QVariantHash& extra = {});

// A clinic (TSERVIS) of the given name; extra columns override the defaults.
// Returns its SERVISNO.
qint64 clinic(db::Transaction& tr, const QString& servisadi = QStringLiteral("DENEME POLİKLİNİĞİ"),
              const QVariantHash& extra = {});

// An active doctor (TDOKTOR) of the clinic; extra columns override the
// defaults. Returns its DOKTORNO.
qint64 doctor(db::Transaction& tr, qint64 servisno, const QString& doktoradi = QStringLiteral("DENEME HEKİM"),
              const QVariantHash& extra = {});

// An active service (LHIZMET) at a private price (OZELFIYAT, whole liras; a
// Decimal in `extra` for other prices) under a code no other service has;
// extra columns override the defaults. Returns its HIZMETKOD.
QString service(db::Transaction& tr, qint64 price, const QString& hizmetadi = QStringLiteral("DENEME MUAYENESİ"),
                const QVariantHash& extra = {});

// A service type (HIZMETTUR) painted in the stored colour `turrenk` (a number
// as text, empty for none); numbered past every type and the generator the
// program numbers types with. Returns its TURNO, the HIZMETGRUPKOD of its services.
qint64 serviceType(db::Transaction& tr, const QString& turadi, const QString& turrenk);

// A clinic with two doctors and two services, as the admission tests use it.
struct Catalogue {
    qint64 clinic = 0;
    QString clinicName;
    qint64 doctor = 0;      // first in the clinic's doctor list (sorted by name)
    qint64 otherDoctor = 0; // the second
    QString service;        // a visit service at 450
    QString otherService;   // a second one at 650
};
Catalogue catalogue(db::Transaction& tr, const QString& clinicName = QStringLiteral("DENEME POLİKLİNİĞİ"));

} // namespace build
