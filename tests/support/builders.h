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

// A visit of the patient (clinic 1, doctor 101: nothing in the schema ties
// them to rows); extra columns override the defaults. Returns its HASTASIRA.
qint64 visit(db::Transaction& tr, qint64 hastano, const QVariantHash& extra = {});

// A service line of the visit at a price (whole liras); extra columns override
// the defaults. Returns its HDETAYNO.
qint64 line(db::Transaction& tr, qint64 hastasira, qint64 price, const QString& hizmetkod = QStringLiteral("T1"),
            const QVariantHash& extra = {});

} // namespace build
