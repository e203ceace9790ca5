#pragma once
// The service report fhizmetrapor ("Hizmet Raporları"): per service code and
// name the institution and cash-desk quantities and amounts of the filtered
// service lines, a possible amount at the institution list price, the printed
// report and its workbook ("Xml Kaydet").
#include "src/lists/servicereportfilter.h"
#include "src/platform/report/spreadsheet.h"

namespace lists {

// Columns of the printed rows beyond the result's own.
inline const QString kToplamAdet = QStringLiteral("TOPLAMADET");
inline const QString kToplamTutar = QStringLiteral("TOPLAMTUTAR");
inline const QString kOlasiTutar = QStringLiteral("OLASITUTAR");

class FhizmetraporLogic : public QObject {
    Q_OBJECT
public:
    explicit FhizmetraporLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset trapor;       // the result
    db::Dataset thizmetgrup;  // "Hizmet Grupları"
    db::Dataset thizmetliste; // "Hizmetler"
    db::Dataset tkurumgrup;   // "Kurum"
    ServiceFilter filter;

    static BoundSql statement(const ServiceFilter& f, QString* refusal);

    // Open: the filters emptied ("Kurum" stays), the choosers read again.
    void formShow();
    void formClose();
    void temizle();
    bool bul();
    bool hasRows() const;
    QString title() const { return raporBaslik(filter.tar1, filter.tar2); }

    // The printed rows: the result with totals and the possible amount
    // (KURFIYAT × the two quantities); a zero quantity stays empty.
    std::unique_ptr<report::MemoryTable> printRows(const Progress& progress);
    report::Layout layout() const;
    static const QVector<report::ExportColumn>& exportColumns();
    // "Xml Kaydet": the printed rows and their totals to a workbook.
    bool exportTo(const QString& path, report::SpreadsheetKind kind, QString* error, QString* detail);

signals:
    void filterChanged();

private:
    void openEmpty();
    core::Session& m_s;
};

} // namespace lists
