#pragma once
// The visit list fhastagelisliste ("Hasta Hareket İşlemleri"): visits found by
// patient number, visit number, identity number, surname, given name, clinic
// and date range; online protocol numbers for one visit or for every listed
// visit without one; the printed list.
#include "src/lists/listquery.h"
#include "src/platform/db/dataset.h"
#include "src/platform/report/layout.h"
#include <QObject>
#include <QStringList>

namespace core {
class Session;
}
namespace report {
class MemoryTable;
}
namespace soap {
class CallMonitor;
}

namespace lists {

// The filter fields as typed.
struct VisitFilter {
    QString hno, prtno, tcno, soyad, ad;
    QVariant poliklinik; // SERVISNO; null: any clinic
    QDate tar1, tar2;
};

// Columns the list's select computes.
inline const QString kServis = QStringLiteral("SERVIS");
inline const QString kOnlinePrt = QStringLiteral("ONLINEPRT");

// What "Toplu Prv Al" did.
struct BulkProtocolResult {
    int taken = 0;
    int held = 0;        // visits that had a number already
    QStringList refused; // "visit number: the service's text"
    QString error;       // why the run stopped (the service could not be reached)
    bool cancelled = false;
};

class FhastagelislisteLogic : public QObject {
    Q_OBJECT
public:
    explicit FhastagelislisteLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset thastagelisliste;
    VisitFilter filter;

    // The statement the filters give, or an empty text with a Turkish reason.
    static BoundSql statement(const VisitFilter& f, QString* refusal);

    // Show: both dates today, the other fields empty, no rows.
    void formShow();
    // Close: no rows.
    void formClose();
    // "Temizle": every field empty, the dates too.
    void temizle();
    // "Bul": false when the filters were refused or the database failed (the user has been told).
    bool bul();
    bool hasRows() const;
    // The current row's visit and patient; 0 when the list is empty.
    qint64 currentVisit() const;
    qint64 currentPatient() const;

    // The online protocol number of one listed row (the button of its cell).
    // Returns true when a number was taken.
    bool protocolForRow(int row, soap::CallMonitor* monitor = nullptr);
    // "Toplu Prv Al": a number for every listed visit without one, one after the
    // other; `progress` is asked before each visit and may stop the run.
    BulkProtocolResult protocolForAll(soap::CallMonitor* monitor, const Progress& progress);
    // The Turkish summary of a run.
    static QString summary(const BulkProtocolResult& r);

    // The rows of the printed list, in the list's order: NO, HSOYAD, HAD,
    // HMUATAR, HSICILNO, HSERINO, SERVIS. Null when stopped.
    std::unique_ptr<report::MemoryTable> printRows(const Progress& progress);
    // The printed list over those rows (source "thastagelisliste") and the facility row (source "firma").
    static report::Layout printLayout();

signals:
    void filterChanged();

private:
    void openEmpty();
    void reload();
    core::Session& m_s;
};

} // namespace lists
