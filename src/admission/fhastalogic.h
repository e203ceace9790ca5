#pragma once
// The logic of the admission screen fhasta ("Hasta Kayıt / Kabul"): the visit
// on the screen, patient lookups, the eight save checks, visit and patient
// numbering, the patient master row, new and deleted visits, the patient
// clipboard (Alt+C / Alt+V) and the note indicator. It composes the service
// picker (ServicePicker) and the visit's lines and totals (VisitLines), which
// work without it too.
// It owns no widgets: the screen binds its editors to the datasets below and
// forwards its events here; focus moves come back as focusRequested().
#include "src/admission/leavewarnings.h"
#include "src/admission/servicepicker.h"
#include "src/admission/visitlines.h"
#include "src/platform/db/dataset.h"
#include <QDate>
#include <QObject>
#include <optional>
#include <QTime>
#include <QVariantMap>
#include <QVector>
#include <functional>

namespace db {
class DbError;
}

namespace core {
class Session;
struct ChangedElsewhere;
} // namespace core

namespace admission {

// The fields the logic may ask the screen to focus.
enum class FhastaField {
    Hno,
    Tckimlik,
    Soyad,
    Ad,
    Cinsiyet,
    EvTel,
    MuaTar,
    Saat,
    Servis,
    Doktor,
    GelisTipi,
    ServicePicker,
    LinesGrid
};

// Colours of the note button "?".
inline constexpr quint32 kNoteColour = 255;        // red: the patient has a note
inline constexpr quint32 kNoNoteColour = 15199215; // light grey

class FhastaLogic : public QObject {
    Q_OBJECT
    // The parts come first: the dataset references below point into them.
    VisitLines m_lines;
    ServicePicker m_picker;

public:
    enum class Mode { NewVisit, ExistingVisit };

    explicit FhastaLogic(core::Session& session, QObject* parent = nullptr);
    ~FhastaLogic() override;

    core::Session& session() const { return m_s; }
    VisitLines& lines() { return m_lines; }
    ServicePicker& picker() { return m_picker; }

    db::Dataset thastakabul;  // the visit on the screen
    db::Dataset thasta1;      // the patient a lookup found (read only)
    db::Dataset thasta;       // the patient master row being written
    db::Dataset& tkabuldetay; // the visit's service lines (VisitLines)
    db::Dataset& thizmet;     // the service picker (ServicePicker)
    db::Dataset ttarih;       // the server's clock
    db::Dataset tdoktor;      // doctors of the visit's clinic
    db::Dataset& toplamlar;   // totals of a loaded visit (VisitLines)

    // Opening. The menu opens a new visit; the visit list opens an existing one.
    void setMode(Mode m) { m_mode = m; }
    Mode mode() const { return m_mode; }
    void setExistingVisit(qint64 hastasira)
    {
        m_mode = Mode::ExistingVisit;
        m_existingVisit = hastasira;
    }
    // The show logic, run on every showing.
    void formShow();
    // Replaces the visit on the screen by another one (the patient-visits window).
    void loadVisit(qint64 hastasira);

    // Screen state outside the datasets.
    QString hno() const { return m_hno; }
    void setHno(const QString& text) { m_hno = text; }
    QString rememberedTc() const { return m_rememberedTc; }
    QString rememberedNo() const { return m_rememberedNo; }
    db::Decimal toplam() const { return m_lines.toplam(); }
    db::Decimal kdvliToplam() const { return m_lines.kdvliToplam(); }
    QString hara() const { return m_picker.typed(); }
    const QVector<GroupFilterEntry>& groupFilter() const { return m_picker.groupFilter(); }
    int groupFilterIndex() const { return m_picker.groupFilterIndex(); }
    quint32 noteColour() const { return m_noteColour; }
    bool pickersEnabled() const { return m_pickersEnabled; }
    QDate serverDate() const { return m_tar; }

    // True while the visit has no stored row (patient lookups work only then).
    bool isFresh() const;
    bool hasVisitRow() const;
    // A field of the visit row; null when there is no row.
    QVariant visit(const QString& field) const;
    // The text the clinic picker shows for the visit's clinic.
    QString clinicText() const;

    // Leaving fields.
    void hnoLeft();
    // Also warns (once per value) about an identity number failing its check digits.
    void tcLeft();
    // Warns (once per value) about a birth date in the future or too far back.
    void birthDateLeft();
    void servisLeft();
    void ilChosen();
    void ilceEntered();

    // "Kayıt (F1)": checks, numbering, storing the visit, the patient master row.
    // moveFocus: the focus goes to the service picker once the date check passes.
    bool kaydet(bool moveFocus = true);
    // "Yeni (F2)".
    void yeni();
    // "Tümünü Sil": the visit and its rows in the other tables, all or nothing.
    bool tumunuSil();
    // Esc or the close box.
    void close();
    // Alt+C and Alt+V.
    void copyPatient();
    bool pastePatient();
    // Puts a chosen patient's values (visit column -> value) into the visit, as the
    // patient search and the quick surname list do; HASTANO also fills `hno`.
    void pickPatient(const QVariantMap& values);
    // Creates the patient master row of the visit's HASTANO when it is missing.
    // Commits unless inside a save. True when a row was inserted.
    bool createPatientMasterIfMissing();

    // Service picker and lines.
    void applyGroupFilter(int index);
    // A key typed in the picker: its text (may be empty) or Backspace.
    void searchKey(const QString& text, bool backspace = false) { m_picker.searchKey(text, backspace); }
    ui::TypeAheadLine& searchLine() { return m_picker.typedLine(); }
    void applySearch() { m_picker.applySearch(); }
    bool addLine();
    bool deleteLine();
    // Runs a change of a service line held in `lines` (post or remove) and
    // stores the visit's new total in the same unit of work; on failure both are
    // undone, the lines grid shows what the database holds and failureText is shown.
    bool writeLinesAndTotal(db::Dataset& lines, const std::function<void()>& change, const QString& failureText);
    void recomputeTotals();
    // Closes and reopens the lines of the visit, staying on the same line where possible.
    void reopenLines();
    // The colour (0x00BBGGRR) of rows of a service type; nothing for type 0 or no colour.
    std::optional<quint32> serviceTypeColour(const QVariant& turno) const { return m_picker.serviceTypeColour(turno); }

signals:
    void focusRequested(admission::FhastaField field);
    // hno, totals, search label, note colour or picker state changed.
    void stateChanged();
    // The group filter was rebuilt or its selection reset.
    void groupFilterChanged();
    // The quick surname list (patient search) is to be hidden.
    void hideQuickList();
    // The user leaves the visit (new visit or closing): the patient master row
    // is brought up to date from it here.
    void leavingVisit();

private:
    void showNewVisit();
    void showExistingVisit();
    void openVisit(const QString& select, const QVariant& hastasira);
    void afterVisitOpened();
    void visitLoaded();
    void startNewRow(bool setVizetar);
    void openDoctors(const QVariant& servisno);
    void openDistricts(const QVariant& ilkod);
    void reopenClock();
    void openLines(const QVariant& hastasira) { m_lines.open(hastasira); }
    void lookupPatient(const char* select, const QVariant& deger);
    void copyPatientIntoVisit();
    void ensureVisitEditing();
    void updateNoteColour();
    bool checkVisit(bool moveFocus);
    enum class Duplicate { None, GoOn, UseExisting, Stop };
    Duplicate askAboutDuplicate();
    void visitChangedElsewhere(const core::ChangedElsewhere& changed);
    bool storeVisit();
    qint64 takePatientNumber();
    void insertPatientMasterRow();
    void warn(const QString& caption, const QString& text, FhastaField focus);
    void dbError(const db::DbError& e);

    core::Session& m_s;
    Mode m_mode = Mode::NewVisit;
    qint64 m_existingVisit = 0;
    QString m_hno, m_rememberedTc, m_rememberedNo;
    quint32 m_noteColour = kNoNoteColour;
    bool m_pickersEnabled = true;
    QDate m_tar;
    QTime m_saat;
    QVector<QVariant> m_clipboard; // Alt+C, kept for the life of the program
    LeaveWarnings m_leaveWarnings;
    qint64 m_visitStamp = 0; // the visit row's change counter as this workstation last saw it
};

} // namespace admission
