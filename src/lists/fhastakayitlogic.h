#pragma once
// The patient lists fhastakayit ("Hasta Listeleri"): LHASTA searched by
// number, identity number, names, registry and series number, institution or
// institution group, and the list exported to a workbook.
#include "src/lists/listquery.h"
#include "src/platform/db/dataset.h"
#include "src/platform/report/spreadsheet.h"
#include <QObject>

namespace core {
class Session;
}

namespace lists {

struct PatientFilter {
    QString hno, tcno, soyad, ad, sicil, seri;
    QVariant kurum;     // KURUMNO; null: any
    QVariant kurumgrup; // KURUMGRUPNO; null: any
};

// The institution name the list's select adds.
inline const QString kKurum = QStringLiteral("KURUM");

class FhastakayitLogic : public QObject {
    Q_OBJECT
public:
    explicit FhastakayitLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset thasta;
    db::Dataset tkurum;     // the "Kurumu" chooser
    db::Dataset tkurumgrup; // the "Kurum Grup" chooser
    PatientFilter filter;   // kept between showings

    // The whole select of the filters (an empty text with a Turkish reason when refused).
    static BoundSql statement(const PatientFilter& f, QString* refusal);
    // The same with other columns (alias L for LHASTA).
    static BoundSql statement(const PatientFilter& f, QString* refusal, const QString& columns);
    // The columns and header row of the exported workbook.
    static const QVector<report::ExportColumn>& exportColumns();

    // Show: the choosers read again, no rows; the filters stay.
    void formShow();
    void formClose();
    void temizle();
    bool bul();
    bool hasRows() const;
    qint64 currentPatient() const;
    // Reads the current row again (after the patient card closed).
    void refreshCurrent();

    // "Excel": every row of the last search to a workbook, read from the
    // database as it is written, so memory stays flat however long the list.
    // False with a Turkish reason (and the writer's detail) when it failed or was stopped.
    bool exportTo(const QString& path, report::SpreadsheetKind kind, const report::ExportProgress& progress,
                  QString* error, QString* detail);

signals:
    void filterChanged();

private:
    void openEmpty();
    core::Session& m_s;
    PatientFilter m_searched; // the filters of the rows shown
    bool m_lastSearched = false;
};

} // namespace lists
