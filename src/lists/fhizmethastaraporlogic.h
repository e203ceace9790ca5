#pragma once
// The service/patient report fhizmethastarapor ("Hizmet / Hasta Raporu"): per
// visit and service the institution and cash-desk quantities and amounts of
// the filtered service lines, the number of visits found and the printed report.
#include "src/lists/servicegrouping.h"
#include "src/lists/servicereportfilter.h"
#include <optional>
#include <vector>

namespace lists {

class FhizmethastaraporLogic : public QObject {
    Q_OBJECT
public:
    explicit FhizmethastaraporLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset trapor;       // the result, fetched as the grid scrolls
    db::Dataset tdoktor;      // "Doktor"
    db::Dataset thizmetgrup;  // "Hizmet Grupları"
    db::Dataset thizmetliste; // "Hizmetler"
    ServiceFilter filter;
    static const QStringList& gelisTipleri();

    static BoundSql statement(const ServiceFilter& f, QString* refusal);
    // The count of visits and the column totals of the same filters.
    static BoundSql countStatement(const ServiceFilter& f, QString* refusal);
    static BoundSql totalsStatement(const ServiceFilter& f, QString* refusal);

    // Open: the filters emptied except the doctor, the choosers read again.
    void formShow();
    void formClose();
    void temizle();
    // Opens the result (its first rows); hsayi and the totals follow with summarize().
    bool bul();
    // "Hasta Sayısı" and the column totals of the last search.
    bool summarize();
    bool hasRows() const;
    QString hsayi() const { return m_hsayi; }
    const ServiceTotals& totals() const { return m_totals; }
    QString title() const { return raporBaslik(filter.tar1, filter.tar2); }

    // Every row of the result, read to its end; empty when the progress callback
    // stopped it or the rows could not be read (then after a message).
    std::optional<std::vector<ServiceRow>> allRows(const Progress& progress);
    // Every row for the printed report; null when the progress callback stopped it.
    std::unique_ptr<report::MemoryTable> printRows(const Progress& progress);
    report::Layout layout() const;

signals:
    void filterChanged();

private:
    void openEmpty();
    core::Session& m_s;
    BoundSql m_last;
    QString m_hsayi;
    ServiceTotals m_totals;
};

} // namespace lists
