#pragma once
// The standard layouts the program carries: the outpatient epikriz and the
// prescription (also stored in the facility row when a database is created),
// and a plain list report built from columns.
#include "src/platform/report/layout.h"

#include <QVector>

namespace report {

Layout defaultEpikrizLayout();
Layout defaultPrescriptionLayout();

struct ListColumn {
    QString field;
    QString title;
    double width = 30; // mm
    QString format;    // ",0.00" for amounts
    Qt::Alignment align = Qt::AlignLeft;
    bool sum = false;  // printed in the summary as SUM
    bool grow = false; // wraps and grows in height to fit
};

// Title (facility name and a caption), column captions repeated on every page,
// one row per record, sums at the end, date and page number at the foot.
Layout listLayout(const QString& source, const QString& caption, const QVector<ListColumn>& columns,
                  const PageSetup& page = PageSetup::a4Portrait());

} // namespace report
