#pragma once
// Grouping the rows of the service/patient report by up to three of its first
// columns (the visit, the patient's name, the service code), as the user drags
// those column headers to the grid's group box: the groups in the order of
// their keys, nested in the order the columns were dragged, each with the sums
// of the four number columns over its rows. No widgets here.
#include "src/platform/db/decimal.h"
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

namespace lists {

// The four sums of the report's number columns.
struct ServiceTotals {
    qint64 kurumAdet = 0, vezneAdet = 0;
    db::Decimal kurumFiyat, vezneFiyat;
    void add(const ServiceTotals& t);
};

// One result row of the service/patient report.
struct ServiceRow {
    qint64 sira = 0;
    QString adsoy, kod, ad;
    qint64 kurumAdet = 0, vezneAdet = 0;
    db::Decimal kurumFiyat, vezneFiyat;
    ServiceTotals totals() const { return {kurumAdet, vezneAdet, kurumFiyat, vezneFiyat}; }
};

// The columns the report may be grouped by, numbered as the grid's columns.
enum class GroupColumn { GelisSira = 0, AdSoyad = 1, HizmetKod = 2 };
// The grid column as a grouping column; false for a column that cannot group.
bool groupColumnOf(int gridColumn, GroupColumn* out);
QString groupColumnTitle(GroupColumn c);

struct ServiceGroup {
    GroupColumn column = GroupColumn::GelisSira;
    QVariant key;                     // the visit number, the name or the code
    ServiceTotals totals;             // over every row of the group
    int rowCount = 0;                 // rows of the group, at every level below
    std::vector<ServiceGroup> groups; // the next level, when there is one
    std::vector<int> rows;            // at the last level: the rows' indexes, in their order
    // "Geliş Sıra: 12 (3 satır)".
    QString caption() const;
};

// The rows grouped by the columns in the given order (a column given twice
// counts once). With no columns, no groups.
std::vector<ServiceGroup> groupServiceRows(const std::vector<ServiceRow>& rows, const QVector<GroupColumn>& by);

} // namespace lists
