#pragma once
// The examination record of one visit (screen ficdkodgiris): the epikriz row
// of the visit and the chosen doctor, its preliminary and final diagnoses, the
// protocol number proposal, the history carried over from the patient's
// previous visit, "Kaydet", closing, "Lab Getir" / "Rad Getir" and "Protokol
// Ekle". No widgets: the screen binds its editors and grids to the datasets
// here and forwards its events.
#include "src/clinical/clinicalcalls.h"
#include "src/platform/db/dataset.h"
#include <QDate>
#include <QHash>
#include <QObject>
#include <QVariant>

namespace core {
class Session;
}
namespace soap {
class CallMonitor;
}

namespace clinical {

// What the prescription tab and other parts of the record need of the visit
// once the screen has opened it.
struct VisitContext {
    qint64 hastasira = 0;
    qint64 hastano = 0;
    QVariant doktorno; // the doctor chosen on the screen
    QString htip;
    QDate hmuatar;
    bool locked = false; // invoiced and the user lacks right 39: grids and "Kaydet" are locked
};

// The right that lets a user change the record of an invoiced visit.
constexpr int kEditInvoicedVisitRight = 39;

class FicdkodgirisLogic : public QObject, public DiagnosisTarget {
    Q_OBJECT
public:
    enum class Focus { ProtokolNo, FinalGrid, PreliminaryGrid };
    // The answer to "Değişiklikler kaydedilsin mi?" when closing with pending edits.
    enum class CloseChoice { Save, Discard, Stay };

    explicit FicdkodgirisLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset thastakabul; // the visit row (read only)
    db::Dataset tdoktorlar;  // doctors with service lines on the visit
    db::Dataset tepikriz1;   // the epikriz row of the visit and the chosen doctor
    db::Dataset tontani;     // preliminary and differential diagnoses
    db::Dataset tkesintani;  // final diagnoses
    db::Dataset ttaburcu;    // discharge statuses

    // Opens the record for the visit (every showing of the screen). False when
    // the visit cannot be opened; the user has been told why.
    bool formShow(qint64 hastasira);
    bool isOpen() const { return m_context.hastasira > 0; }
    const VisitContext& context() const { return m_context; }
    bool isLocked() const { return m_context.locked; }
    // The picker opens on a double click only for a visit not invoiced.
    bool isInvoiced() const { return m_invoiced; }
    QString caption() const { return m_caption; }
    QVariant selectedDoctor() const { return m_context.doktorno; }

    // Leaving the doctor box: the record of that doctor.
    void doctorChosen(const QVariant& doktorno);

    // The protocol number proposal for a doctor: the clinic's running number.
    static QVariant pronosay(db::Transaction& tr, const QVariant& doktorno);

    // Diagnoses. A code typed into a row of a grid: its description from ICDKOD.
    void icdTyped(DiagnosisMode grid, const QString& code);
    // Starts a new row in a grid; false while the record is locked.
    bool appendDiagnosis(DiagnosisMode grid);
    // Posts the grid's pending row (leaving the grid, the navigator's post).
    bool postDiagnosis(DiagnosisMode grid);
    void cancelDiagnosis(DiagnosisMode grid);
    // Deletes the current row of a grid (no question asked).
    bool deleteDiagnosis(DiagnosisMode grid);
    bool pickDiagnosis(DiagnosisMode mode, const QString& icdKod, const QString& icdAciklama) override;
    db::Dataset& grid(DiagnosisMode mode) { return mode == DiagnosisMode::Final ? tkesintani : tontani; }

    // "Kaydet": true when saved with exactly one primary final diagnosis.
    bool kaydet();
    // Whether texts or diagnosis rows are typed but not stored.
    bool hasPendingChanges() const;
    // Closing: asks about pending changes, then checks the primary diagnosis;
    // true when the screen may close.
    bool canClose();

    // Service lines of the visit into the request texts.
    void labGetir();
    void radGetir();
    // Text from the composer (or any box) into a column of the epikriz row.
    void setText(const QString& field, const QString& text);

    // Takes an online protocol number for the visit; the monitor shows the wait.
    bool protokolEkle(soap::CallMonitor* monitor = nullptr);

    // Posts the epikriz row if it holds anything not stored; false when it failed (told).
    bool postEpikriz();

signals:
    void focusRequested(clinical::FicdkodgirisLogic::Focus where);
    // The record is open for a visit and doctor (opening, not a doctor change).
    void visitOpened(const clinical::VisitContext& context);
    // A doctor change opened another epikriz row.
    void doctorChanged(const clinical::VisitContext& context);

private:
    bool readVisit(qint64 hastasira);
    void openEpikriz(const QVariant& doktorno, const QVariant& proposalDoctor);
    void carryHistory();
    void openDiagnoses();
    void beforeDiagnosisPost(db::Dataset& ds, bool final);
    bool postWithRetry(db::Dataset& ds);
    int primaryCount();
    void fillFromLines(int group, const QString& field);
    bool textsPending() const;
    void keepBaseline();

    core::Session& m_s;
    VisitContext m_context;
    bool m_invoiced = false;
    QString m_caption;
    int m_retryFloor = 0;
    qint64 m_epikrizStamp = 0; // the epikriz row's change counter as this workstation last saw it
    QHash<QString, QVariant>
        m_baseline; // the typed columns as last read or stored // a key conflict asks for a number above this
};

} // namespace clinical
