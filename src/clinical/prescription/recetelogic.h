#pragma once
// The prescriptions of one visit and doctor, without widgets: the headers
// (`treceteana`), the drug lines of the current header (`trecete`) and its
// additional diagnoses (`trecetetani`), their defaults, numbering and line
// texts, the deletes, and the prescription print. The drug and diagnosis
// pickers write into it through the targets of clinicalcalls.h.
#include "src/clinical/clinicalcalls.h"
#include "src/platform/db/dataset.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/layout.h"
#include <QDate>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace core {
class Session;
}
namespace report {
class PreparedReport;
class MemoryTable;
} // namespace report

namespace clinical {

// What the examination screen knows of its visit when it opens (its step A.9).
struct ReceteVisit {
    QVariant hastasira; // HASTASIRA of the visit
    QVariant doktorno;  // the doctor selected on the examination screen
    QString htip;       // HASTAKABUL.HTIP, the visit type
    QDate hmuatar;      // HASTAKABUL.HMUATAR, the visit date
    // The visit is invoiced (HKURFATSIRA not 0) and the user lacks right 39:
    // the prescriptions can be read and printed, not changed.
    bool locked = false;
};

// One entry of a fixed value list: the stored code and the caption shown.
struct ValueItem {
    int code;
    QString caption;
};

// The five value lists of the tab, in the order the screen builds them.
const QVector<ValueItem>& kullanimSekilleri(); // routes of administration (KULLANIMSEKLI)
const QVector<ValueItem>& periyotBirimleri();  // period units (PERIYOTBIRIM)
const QVector<ValueItem>& receteTurleri();     // colour types (RECETETURU)
const QVector<ValueItem>& receteAltTurleri();  // kinds (RECETEALTTUR)
const QVector<ValueItem>& aciklamaTurleri();   // explanation types (ACIKLAMATUR, ILACIKLAMATUR)

// RECETEALTTUR for a visit type (HTIP); null for a type with no kind.
QVariant receteAltTurFor(const QString& htip);
// The quantity text of a line: "D", ADET in Roman numerals, "B (", ADET in
// Turkish words, ")"; ADET 0 gives "DB ()". ADET must not be negative.
QString romagostrim(int adet);

// The data sources of the printed prescription, read from the database.
struct ReceteReport {
    report::Layout layout;
    QString templateMessage, templateDetail; // a refused template file, for the user
    std::unique_ptr<report::MemoryTable> hastakimlik, kabulliste, kesintanii, recetee, firma;
    report::DataSources sources;
    ReceteReport();
    ~ReceteReport();
};

class ReceteLogic : public QObject, public DrugTarget, public DiagnosisTarget {
    Q_OBJECT
public:
    explicit ReceteLogic(core::Session& session, QObject* parent = nullptr);
    ~ReceteLogic() override;

    db::Dataset treceteana;  // headers of the visit and doctor
    db::Dataset trecete;     // drug lines of the current header
    db::Dataset trecetetani; // additional diagnoses of the current header

    // The examination screen's epikriz row: posted before a line or diagnosis
    // is written, abandoned and re-read before a print. Unset, nothing is done.
    std::function<void()> postEpikriz;
    std::function<void()> rereadEpikriz;

    // Reads the prescriptions of the visit and doctor; with none yet, starts a
    // new header with its defaults, unsaved until a post. False (after a
    // message) when the database could not be read.
    bool open(const ReceteVisit& visit);
    const ReceteVisit& visit() const { return m_visit; }
    bool isLocked() const { return m_visit.locked; }

    // A new header with its defaults (the navigator's insert); unsaved.
    bool newHeader();
    // "Kaydet": posts a pending header edit.
    bool kaydet();
    // Deletes the current header with its lines and diagnoses, after asking.
    bool deleteHeader();
    // Moves to another header and reads its lines and diagnoses.
    bool selectHeader(int row);

    // Posts the line being typed (defaults, numbering, texts); false after a message.
    bool postLine();
    // Deletes the current line and rewrites the texts of the lines left.
    bool deleteLine();
    // Posts the diagnosis being typed; false after a message.
    bool postDiagnosis();
    bool deleteDiagnosis();
    // A code typed into "ICD Kod" and left: the code and its description.
    void icdKodLeft(const QString& typed);

    // DrugTarget and DiagnosisTarget (mode 9 only).
    bool pickDrug(const ChosenDrug& drug) override;
    bool pickDiagnosis(DiagnosisMode mode, const QString& icdKod, const QString& icdAciklama) override;

    // The prescription print: the template (file, facility row, or the
    // standard layout) and its data sources. Null after a message.
    std::unique_ptr<ReceteReport> prepareReport();

signals:
    // The current header changed, or its lines or diagnoses were read again.
    void changed();

private:
    void headerDefaults(db::Dataset& ds);
    void beforeHeaderPost(db::Dataset& ds);
    void beforeLinePost(db::Dataset& ds);
    void beforeDiagnosisPost(db::Dataset& ds);
    // Posts the epikriz row and a pending header, starting and posting a
    // header when there is none; throws DbError.
    void saveHeaderFirst();
    // Reads the lines and diagnoses of the current header again.
    void readChildren();
    bool refuseWhenLocked();
    bool runPost(db::Dataset& ds, const QString& failureText);
    QVariant headerKey(const QString& field) const;

    core::Session& m_s;
    ReceteVisit m_visit;
};

} // namespace clinical
