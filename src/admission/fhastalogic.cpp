/*
 * Runs the admission screen. It holds one visit row in thastakabul together with the patient
 * master row, the service lines (VisitLines) and the service picker (ServicePicker). formShow
 * opens either an empty new visit or the visit in m_existingVisit. Look-ups by patient or identity
 * number copy a master row from thasta1 into the visit. kaydet checks the fields, asks about a
 * possible duplicate patient, then storeVisit numbers and stores the master and visit rows in one
 * atomic run, retrying lost races. m_visitStamp follows the visit's change counter so that a visit
 * changed on another workstation is not written over, and leavingVisit triggers PatientSync.
 */
#include "src/admission/fhastalogic.h"
#include "src/admission/admissionsql.h"
#include "fields.h"
#include "src/admission/duplicatepatient.h"
#include "src/admission/patientsync.h"
#include "src/admission/unitofwork.h"
#include "src/core/changestamp.h"
#include "src/core/patientchecks.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace admission {

namespace {

const QString kUyari = QStringLiteral("Uyarı");
const QString kUyariUnlem = QStringLiteral("Uyarı!");

// Shown when the counter row the database must come with is missing.
const QString kNoCounter =
    QStringLiteral("Hasta numarası sayacı (EVRAKSIRA) bulunamadı, yeni hasta numarası verilemiyor!");

// Visit fields the patient clipboard carries (Alt+C, Alt+V).
const QStringList kClipboardFields = {
    fields::HASTAKABUL::HSOYAD,  fields::HASTAKABUL::HAD,           fields::HASTAKABUL::HBABAADI,
    fields::HASTAKABUL::HMUATAR, fields::HASTAKABUL::HDOGYER,       fields::HASTAKABUL::HSICILNO,
    fields::HASTAKABUL::HSERINO, fields::HASTAKABUL::HSIGORTADURUM, fields::HASTAKABUL::HADRES,
    fields::HASTAKABUL::HILCE,   fields::HASTAKABUL::HIL,           fields::HASTAKABUL::HEVTEL,
    fields::HASTAKABUL::HISTEL,  fields::HASTAKABUL::HCEPTEL,       fields::HASTAKABUL::KURUMNO,
    fields::HASTAKABUL::BIRIMNO};
// Fields of kClipboardFields listed here are trimmed when copied, and turn null when blank.
// HMUATAR, KURUMNO and BIRIMNO are copied as they are.
const QStringList kClipboardTrimmed = {
    fields::HASTAKABUL::HSOYAD,        fields::HASTAKABUL::HAD,      fields::HASTAKABUL::HBABAADI,
    fields::HASTAKABUL::HDOGYER,       fields::HASTAKABUL::HSICILNO, fields::HASTAKABUL::HSERINO,
    fields::HASTAKABUL::HSIGORTADURUM, fields::HASTAKABUL::HADRES,   fields::HASTAKABUL::HILCE,
    fields::HASTAKABUL::HIL,           fields::HASTAKABUL::HEVTEL,   fields::HASTAKABUL::HISTEL,
    fields::HASTAKABUL::HCEPTEL};

// Saves of two workstations at the same moment meet in these refusals: the
// other save finished first, so this one is undone and numbered again.
bool isRace(const db::DbError& e)
{
    // Unique-key, update-conflict, deadlock and lock-conflict refusals all count as a lost race,
    // and storeVisit may retry them.
    return e.isUniqueViolation() || e.isUpdateConflict() || e.isDeadlock() || e.isLockConflict();
}

// Races are retried while the save is young. A stall ends a save after one
// lock time-out; only a save that lost races for the whole window and then met
// a stall could take the window and a time-out together. The window leaves
// room for a busy server, where eight workstations may each lose a few races.
constexpr qint64 kRetryWindowMs = qint64(db::kLockTimeoutSeconds + 2) * 1000;

// A pause before the next attempt, random and growing with the attempts, so
// that workstations refused at the same moment do not meet again at once.
void backOff(int attempt)
{
    // The ceiling doubles with each attempt and is capped at 100 ms. Attempt 1 gives 2<<1 = 4, so
    // the pause is 1 to 4 ms. Attempt 5 gives 64. From attempt 6 on, the shift stays at 2<<6 = 128
    // and is cut to 100. bounded excludes its upper end, hence the +1.
    const int ceiling = std::min(2 << std::min(attempt, 6), 100); // 4, 8, ... 100 ms
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(1, ceiling + 1)));
}

const QString kRecordHeld =
    QStringLiteral("Kayıt yapılamadı: kayıt başka bir iş istasyonunda kullanımda. Girdiğiniz bilgiler ekranda duruyor; "
                   "biraz sonra tekrar kaydedin.");
const QString kSaveFailed =
    QStringLiteral("Kayıt yapılamadı: veritabanı kaydı kabul etmedi. Girdiğiniz bilgiler ekranda duruyor; "
                   "bilgileri kontrol edip tekrar kaydedin.");
const QString kLineFailed =
    QStringLiteral("Hizmet eklenemedi: veritabanı satırı ya da toplamı kabul etmedi, hiçbir şey kaydedilmedi. "
                   "Tekrar deneyin.");
const QString kLineDeleteFailed = QStringLiteral(
    "Hizmet silinemedi: veritabanı silmeyi ya da toplamı kabul etmedi, hiçbir şey değişmedi. Tekrar deneyin.");

// Thrown by takePatientNumber inside the atomic run. Since it is no db::DbError, storeVisit
// reports it with kNoCounter instead of treating it as a race.
struct MissingCounter {};

// Non-string values pass through unchanged. A string loses its outer spaces and becomes null when
// nothing is left: "  Ali " gives "Ali", and "   " gives null.
QVariant trimmed(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Blank means null or only whitespace once converted to text. A numeric 0 converts to "0" and so
// is not blank.
bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

FhastaLogic::FhastaLogic(core::Session& session, QObject* parent)
    : QObject(parent), m_lines(session), m_picker(session), thastakabul(session.ses), thasta1(session.ses),
      thasta(session.ses), tkabuldetay(m_lines.tkabuldetay), thizmet(m_picker.thizmet), ttarih(session.ses),
      tdoktor(session.ses), toplamlar(m_lines.toplamlar), m_s(session), m_clipboard(kClipboardFields.size())
{
    // Line and picker changes are forwarded as this object's own signals, so the screen listens to
    // one object only.
    connect(&m_lines, &VisitLines::changed, this, &FhastaLogic::stateChanged);
    connect(&m_picker, &ServicePicker::typedChanged, this, &FhastaLogic::stateChanged);
    connect(&m_picker, &ServicePicker::groupFilterChanged, this, &FhastaLogic::groupFilterChanged);
    thastakabul.setObjectName(QStringLiteral("thastakabul"));
    thastakabul.setSelectSql(QString::fromLatin1(sql::visitEmpty));
    thastakabul.setInsertSql(sql::visitInsert());
    thastakabul.setUpdateSql(sql::visitUpdate());
    thastakabul.setDeleteSql(sql::visitDelete());
    // beforePost runs on each visit post. It fills an empty user name from the session and an
    // empty time from the server clock as HH:mm, then refreshes the total.
    thastakabul.beforePost = [this](db::Dataset& ds) {
        if (isBlank(ds.value(fields::HASTAKABUL::KULADI)))
            ds.setValue(fields::HASTAKABUL::KULADI, m_s.kuladi());
        // m_saat is valid only once reopenClock has read the server clock. Before that, SAAT is
        // left empty.
        if (isBlank(ds.value(fields::HASTAKABUL::SAAT)) && m_saat.isValid())
            ds.setValue(fields::HASTAKABUL::SAAT, m_saat.toString(QStringLiteral("HH:mm")));
        // The stored total follows the lines as they are now, not as the row was
        // read: a later save must not write back an old total.
        const QVariant h = ds.value(fields::HASTAKABUL::HASTASIRA);
        // A visit without a HASTASIRA has no lines yet, so its total is left as it is. Otherwise
        // the line sum is rounded half-up to two places: 10.005 gives 10.01.
        if (!h.isNull()) {
            const QVariant tt =
                db::Query::scalar(m_s.ses, QString::fromLatin1(sql::lineSum), {{QStringLiteral("P_hastasira"), h}});
            ds.setValue(fields::HASTAKABUL::HHASTATOPLAM, QVariant::fromValue(decimalOf(tt).roundHalfUp(2)));
        }
    };

    // A visit changed on another workstation since it was loaded is not written over.
    core::guardDataset(thastakabul, fields::HASTAKABUL::kTable, {fields::HASTAKABUL::HASTASIRA},
                       [this] { return m_visitStamp; });
    // After a successful post, the counter as posted becomes the expected value, so the next save
    // does not mistake this screen's own write for someone else's.
    thastakabul.afterPost = [this](db::Dataset& ds) { m_visitStamp = core::stampValue(ds.value(core::kStampCounter)); };
    // The stored total is this workstation's own write: it moves the counter by one.
    m_lines.totalStored = [this](const QVariant& hastasira) {
        // Totals stored for a visit other than the one on screen are ignored.
        if (!hasVisitRow() || visit(fields::HASTAKABUL::HASTASIRA) != hastasira)
            return;
        const qint64 now =
            core::readStamp(m_s.ses, fields::HASTAKABUL::kTable, {fields::HASTAKABUL::HASTASIRA}, {hastasira});
        // Only a step of exactly one is this workstation's write. With m_visitStamp at 7, a read
        // of 8 moves it to 8. A read of 9 leaves it at 7, so the next save reports the visit as
        // changed elsewhere.
        if (now == m_visitStamp + 1)
            m_visitStamp = now;
    };

    thasta1.setObjectName(QStringLiteral("thasta1"));
    thasta1.setSelectSql(QString::fromLatin1(sql::patientByNumber));
    thasta.setObjectName(QStringLiteral("thasta"));
    thasta.setSelectSql(QStringLiteral("select e.* from lhasta e where e.hastano=:deger"));
    thasta.setInsertSql(sql::patientInsert());
    thasta.setUpdateSql(sql::patientUpdate());
    core::guardDataset(thasta, fields::LHASTA::kTable, {fields::LHASTA::HASTANO});
    // updateNoteColour reads only thasta1, but opening thasta also re-evaluates it and emits
    // stateChanged.
    connect(&thasta1, &db::Dataset::opened, this, &FhastaLogic::updateNoteColour);
    connect(&thasta, &db::Dataset::opened, this, &FhastaLogic::updateNoteColour);

    ttarih.setObjectName(QStringLiteral("ttarih"));
    ttarih.setSelectSql(QString::fromLatin1(sql::serverClock));
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(QString::fromLatin1(sql::doctorsOfClinic));
    // Leaving a visit brings the patient master row up to date from it.
    connect(this, &FhastaLogic::leavingVisit, this, [this] { PatientSync(*this).synchronise(); });
}

FhastaLogic::~FhastaLogic() = default;

// ------------------------------------------------------------------ helpers

bool FhastaLogic::hasVisitRow() const
{
    // A visit row exists when the dataset is open and is either positioned on a row or editing
    // one, such as a freshly appended row.
    return thastakabul.isOpen() && (thastakabul.currentRow() >= 0 || thastakabul.isEditing());
}

bool FhastaLogic::isFresh() const
{
    // Fresh means not yet stored: closed, inserting, or empty. The number and identity look-ups
    // and the duplicate check act only on fresh visits.
    return !thastakabul.isOpen() || thastakabul.state() == db::Dataset::Insert || thastakabul.isEmpty();
}

QVariant FhastaLogic::visit(const QString& field) const
{
    // An unknown field name, or no row, gives a null QVariant instead of an error, so callers can
    // test isNull.
    if (!hasVisitRow() || thastakabul.fieldIndex(field) < 0)
        return {};
    return thastakabul.value(field);
}

QString FhastaLogic::clinicText() const
{
    const QVariant servisno = visit(fields::HASTAKABUL::SERVISNO);
    db::Dataset& list = m_s.fveriler.tservis;
    if (servisno.isNull() || !list.isOpen())
        return {};
    // The clinic list is fetched in full so the linear search sees every row. Clinic numbers are
    // compared as integers.
    list.fetchAll();
    const int key = list.fieldIndex(fields::HASTAKABUL::SERVISNO);
    const int name = list.fieldIndex(fields::TSERVIS::SERVISADI);
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.valueAt(row, key).toLongLong() == servisno.toLongLong())
            return list.valueAt(row, name).toString();
    }
    return {};
}

void FhastaLogic::warn(const QString& caption, const QString& text, FhastaField focus)
{
    m_s.messages.warning(caption, text);
    emit focusRequested(focus);
}

// The failure text comes from ui::databaseFailureText and the detail from the error's own message.
void FhastaLogic::dbError(const db::DbError& e) { m_s.messages.failure(ui::databaseFailureText(e), e.message()); }

// An empty visit dataset gets a new row appended, while a non-empty one is put into Edit. A closed
// dataset is left untouched.
void FhastaLogic::ensureVisitEditing()
{
    if (!thastakabul.isOpen())
        return;
    if (!thastakabul.isEditing()) {
        if (thastakabul.isEmpty())
            thastakabul.append();
        else
            thastakabul.edit();
    }
}

void FhastaLogic::updateNoteColour()
{
    bool note = false;
    if (thasta1.isOpen() && thasta1.currentRow() >= 0)
        note = !thasta1.value(fields::LHASTA::MESAJ).toString().isEmpty();
    // The colour reflects only whether MESAJ holds text for the patient in thasta1. With no row,
    // the colour is the no-note one.
    m_noteColour = note ? kNoteColour : kNoNoteColour;
    emit stateChanged();
}

void FhastaLogic::openDoctors(const QVariant& servisno)
{
    tdoktor.close();
    // A missing clinic is bound as -1 instead of null.
    tdoktor.setParam(QStringLiteral("servisno"), servisno.isNull() ? QVariant(-1) : servisno);
    tdoktor.open();
}

void FhastaLogic::openDistricts(const QVariant& ilkod)
{
    db::Dataset& tilce = m_s.fveriler.tilce;
    tilce.close();
    tilce.setParam(QStringLiteral("ilkod"), ilkod);
    tilce.open();
}

void FhastaLogic::reopenClock()
{
    ttarih.close();
    ttarih.open();
    // m_tar and m_saat feed the new row's examination date, the SAAT filled in beforePost, a
    // line's date and the birth date check.
    m_tar = ttarih.value(sql::kClockDate).toDate();
    m_saat = ttarih.value(sql::kClockTime).toTime();
}

// ------------------------------------------------------------------ showing

void FhastaLogic::formShow()
{
    // Totals are reset before anything opens, so a failure below does not leave the previous
    // visit's totals on screen.
    emit hideQuickList();
    m_lines.resetTotals();
    try {
        m_picker.buildGroupFilter();
        // m_mode picks the path: NewVisit opens an empty visit, any other mode opens
        // m_existingVisit. A database error is reported and stateChanged is still emitted.
        if (m_mode == Mode::NewVisit)
            showNewVisit();
        else
            showExistingVisit();
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

void FhastaLogic::openVisit(const QString& select, const QVariant& hastasira)
{
    // Pending edits on the previous visit are dropped before the dataset is reopened.
    if (thastakabul.isEditing())
        thastakabul.cancel();
    thastakabul.close();
    thastakabul.setSelectSql(select);
    // The empty-visit select has no parameter, so nothing is bound when no number is given.
    if (!hastasira.isNull())
        thastakabul.setParam(QStringLiteral("Hastasira"), hastasira);
    thastakabul.open();
    afterVisitOpened();
}

void FhastaLogic::afterVisitOpened()
{
    // The stamp, the warnings, the patient row in thasta1 and the lines are all taken from the
    // visit just opened, in that order. The last line is then made current.
    m_visitStamp = core::stampValue(visit(core::kStampCounter));
    m_leaveWarnings.reset();
    thasta1.close();
    thasta1.setSelectSql(QString::fromLatin1(sql::patientByNumber));
    thasta1.setParam(QStringLiteral("deger"), visit(fields::HASTAKABUL::HASTANO));
    thasta1.open();
    openLines(visit(fields::HASTAKABUL::HASTASIRA));
    if (!tkabuldetay.isEmpty())
        tkabuldetay.last();
}

void FhastaLogic::startNewRow(bool setVizetar)
{
    // The clock is reread after appending, so the examination date is the server's date at this
    // moment. HVIZETAR is also set only when yeni asks for it.
    thastakabul.append();
    reopenClock();
    thastakabul.setValue(fields::HASTAKABUL::HMUATAR, m_tar);
    if (setVizetar)
        thastakabul.setValue(fields::HASTAKABUL::HVIZETAR, m_tar);
}

void FhastaLogic::showNewVisit()
{
    // Binding -1 opens the doctor list before any clinic is chosen.
    openDoctors(-1);
    openVisit(QString::fromLatin1(sql::visitEmpty), {});
    m_picker.reload();
    startNewRow(false);
    m_picker.resetGroupFilter();
    m_hno.clear();
    emit focusRequested(FhastaField::Hno);
    m_rememberedTc.clear();
    m_rememberedNo.clear();
    m_pickersEnabled = true;
}

void FhastaLogic::showExistingVisit()
{
    // m_existingVisit is the visit number the opener set before showing the screen.
    openVisit(QString::fromLatin1(sql::visitByNumber), m_existingVisit);
    m_picker.reload();
    reopenClock();
    visitLoaded();
}

void FhastaLogic::loadVisit(qint64 hastasira)
{
    try {
        openVisit(QString::fromLatin1(sql::visitByNumber), hastasira);
        visitLoaded();
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

void FhastaLogic::visitLoaded()
{
    openDoctors(visit(fields::HASTAKABUL::SERVISNO));
    openDistricts(visit(fields::HASTAKABUL::HIL));
    m_picker.resetGroupFilter();
    const QVariant hastano = visit(fields::HASTAKABUL::HASTANO);
    // The number field shows the visit's patient number as digits, or stays empty when the visit
    // has none.
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    emit focusRequested(FhastaField::Hno);
    m_lines.loadTotals(visit(fields::HASTAKABUL::HASTASIRA));
    // The identity and patient numbers as loaded are remembered, the same fields hnoLeft and
    // tcLeft record when they look a patient up.
    m_rememberedTc = visit(fields::HASTAKABUL::HTCKIMLIK).toString();
    m_rememberedNo = m_hno;
    // The pickers stay enabled only while HPROVIZYONNO is blank.
    m_pickersEnabled = isBlank(visit(fields::HASTAKABUL::HPROVIZYONNO));
}

// ------------------------------------------------------------------ lookups

void FhastaLogic::lookupPatient(const char* select, const QVariant& deger)
{
    thasta1.close();
    thasta1.setSelectSql(QString::fromLatin1(select));
    thasta1.setParam(QStringLiteral("deger"), deger);
    thasta1.open();
    // When no patient is found, the visit keeps what was typed and focus does not move.
    if (!thasta1.isEmpty()) {
        copyPatientIntoVisit();
        emit focusRequested(FhastaField::Saat);
    }
}

void FhastaLogic::hnoLeft()
{
    const QString text = m_hno.trimmed();
    // Look-ups only fill a visit not yet stored. On a stored visit, or with an empty field,
    // leaving the number does nothing.
    if (!isFresh() || text.isEmpty())
        return;
    m_rememberedNo = text;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    try {
        // Text that is no number matches nobody.
        lookupPatient(sql::patientByNumber, ok ? QVariant(n) : QVariant());
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

void FhastaLogic::tcLeft()
{
    const QVariant tc = visit(fields::HASTAKABUL::HTCKIMLIK);
    // The warning is checked before the fresh test, so an invalid identity number is flagged on
    // stored visits too.
    m_leaveWarnings.check(m_s.messages, fields::HASTAKABUL::HTCKIMLIK, tc.toString(),
                          core::tcKimlikWarning(tc.toString()));
    if (!isFresh() || isBlank(tc))
        return;
    m_rememberedTc = tc.toString().trimmed();
    try {
        lookupPatient(sql::patientByIdentity, tc);
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

void FhastaLogic::birthDateLeft()
{
    const QDate birth = visit(fields::HASTAKABUL::HDOGTAR).toDate();
    // The server date is preferred. The workstation's date is used only when the clock has never
    // been read.
    const QDate today = m_tar.isValid() ? m_tar : QDate::currentDate();
    m_leaveWarnings.check(m_s.messages, fields::HASTAKABUL::HDOGTAR, birth.toString(Qt::ISODate),
                          core::birthDateWarning(birth, today));
}

void FhastaLogic::copyPatientIntoVisit()
{
    // Puts the visit into Append or Edit first, so the setValue calls below have a row to write
    // to.
    ensureVisitEditing();
    auto p = [this](const QString& f) { return thasta1.value(f); };
    auto set = [this](const QString& f, const QVariant& v) { thastakabul.setValue(f, v); };
    const QVariant hastano = p(fields::LHASTA::HASTANO);
    set(fields::HASTAKABUL::HASTANO, hastano);
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    for (const QString& f : {fields::HASTAKABUL::HTCKIMLIK, fields::HASTAKABUL::HSOYAD, fields::HASTAKABUL::HAD,
                             fields::HASTAKABUL::HBABAADI, fields::HASTAKABUL::HANAADI})
        set(f, trimmed(p(f)));
    set(fields::HASTAKABUL::HDOGTAR, p(fields::LHASTA::HDOGTAR));
    for (const QString& f :
         {fields::HASTAKABUL::HDOGYER, fields::HASTAKABUL::HSICILNO, fields::HASTAKABUL::HSERINO,
          fields::HASTAKABUL::HYAKINLIK, fields::HASTAKABUL::HSIGORTADURUM, fields::HASTAKABUL::BAGKURYAKINLIK,
          fields::HASTAKABUL::HCINSIYET, fields::HASTAKABUL::HADRES})
        set(f, trimmed(p(f)));
    set(fields::HASTAKABUL::TURKOD, p(fields::LHASTA::TURKOD));
    set(fields::HASTAKABUL::UYRUKKOD, p(fields::LHASTA::UYRUKKOD));
    set(fields::HASTAKABUL::NUFUSKAYIL, p(fields::LHASTA::NUFUSKAYITIL));
    set(fields::HASTAKABUL::NUFUSKAYILCE, p(fields::LHASTA::NUFUSKAYITILCE));
    const QVariant il = trimmed(p(fields::LHASTA::HIL));
    set(fields::HASTAKABUL::HIL, il);
    // Districts are reopened only for a province number above zero. A null or non-numeric province
    // converts to 0 and leaves the list as it was.
    if (il.toLongLong() > 0)
        openDistricts(il);
    for (const QString& f : {fields::HASTAKABUL::HILCE, fields::HASTAKABUL::HEVTEL, fields::HASTAKABUL::HISTEL,
                             fields::HASTAKABUL::HCEPTEL})
        set(f, trimmed(p(f)));
    set(fields::HASTAKABUL::KURUMNO, p(fields::LHASTA::KURUMNO).toLongLong());
    m_picker.reload();
}

void FhastaLogic::pickPatient(const QVariantMap& values)
{
    try {
        ensureVisitEditing();
        // Each key is used directly as a visit column name. The patient list passes LHASTA column
        // names that exist in HASTAKABUL under the same names.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            thastakabul.setValue(it.key(), it.value());
        if (values.contains(fields::HASTAKABUL::HASTANO)) {
            const QVariant n = values.value(fields::HASTAKABUL::HASTANO);
            m_hno = n.isNull() ? QString() : QString::number(n.toLongLong());
        }
        const QVariant il = values.value(fields::HASTAKABUL::HIL);
        if (il.toLongLong() > 0)
            openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

void FhastaLogic::servisLeft()
{
    if (!hasVisitRow())
        return;
    try {
        openDoctors(visit(fields::HASTAKABUL::SERVISNO));
        const QVariant doktor = visit(fields::HASTAKABUL::DOKTORNO);
        // When the visit's doctor is not in the new clinic's list, the first doctor listed is
        // taken, or 0 when the list is empty. The value is written only when it differs from the
        // current one.
        if (doktor.isNull() || !tdoktor.locate(fields::HASTAKABUL::DOKTORNO, doktor)) {
            const QVariant first =
                tdoktor.isEmpty() ? QVariant(0) : tdoktor.valueAt(0, tdoktor.fieldIndex(fields::HASTAKABUL::DOKTORNO));
            if (first != doktor)
                thastakabul.setValue(fields::HASTAKABUL::DOKTORNO, first);
        }
    } catch (const db::DbError& e) {
        dbError(e);
    }
}

void FhastaLogic::ilChosen()
{
    const QVariant il = visit(fields::HASTAKABUL::HIL);
    if (il.isNull())
        return;
    try {
        openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e);
    }
}

void FhastaLogic::ilceEntered()
{
    const QVariant il = visit(fields::HASTAKABUL::HIL);
    db::Dataset& tilce = m_s.fveriler.tilce;
    // Districts are fetched only when a province is set and the list is closed or empty, so an
    // already filled list is not reread on every entry.
    if (il.isNull() || (tilce.isOpen() && !tilce.isEmpty()))
        return;
    try {
        openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e);
    }
}

// ------------------------------------------------------------------ saving

bool FhastaLogic::checkVisit(bool moveFocus)
{
    // Checks run in a fixed order and stop at the first failure, which warns and moves focus. With
    // both surname and sex blank, only the surname warning appears.
    if (visit(fields::HASTAKABUL::HMUATAR).isNull()) {
        warn(kUyariUnlem, QStringLiteral("Muayene tarihi girilmemiş !"), FhastaField::MuaTar);
        return false;
    }
    if (moveFocus)
        emit focusRequested(FhastaField::ServicePicker);
    const QString htip = visit(fields::HASTAKABUL::HTIP).toString();
    const QString clinic = clinicText().trimmed();
    // The visit type and the clinic must agree: a DİŞ MUAYENE visit needs the DİŞ clinic, and an
    // ACİL visit needs the ACİL clinic. Clinic names are compared after trimming.
    if (htip == QStringLiteral("DİŞ MUAYENE") && clinic != QStringLiteral("DİŞ")) {
        warn(kUyariUnlem, QStringLiteral("Poliklinik tipi DİŞ olarak seçilmemiş !"), FhastaField::Servis);
        return false;
    }
    if (htip == QStringLiteral("ACİL") && clinic != QStringLiteral("ACİL")) {
        warn(kUyariUnlem, QStringLiteral("Poliklinik tipi ACİL olarak seçilmemiş !"), FhastaField::Servis);
        return false;
    }
    const bool soyadBos = isBlank(visit(fields::HASTAKABUL::HSOYAD));
    if (soyadBos || isBlank(visit(fields::HASTAKABUL::HAD))) {
        warn(kUyariUnlem, QStringLiteral("Soyad/Ad yazınız!"), soyadBos ? FhastaField::Soyad : FhastaField::Ad);
        return false;
    }
    if (isBlank(visit(fields::HASTAKABUL::HCINSIYET))) {
        warn(kUyari, QStringLiteral("Cinsiyeti belirtiniz!"), FhastaField::Cinsiyet);
        return false;
    }
    if (isBlank(visit(fields::HASTAKABUL::HEVTEL))) {
        warn(kUyari, QStringLiteral("Ev telefonunu yazınız!"), FhastaField::EvTel);
        return false;
    }
    const QVariant doktor = visit(fields::HASTAKABUL::DOKTORNO);
    // A doctor number below 1 fails too. This includes the 0 that servisLeft writes when the
    // clinic has no doctor.
    if (doktor.isNull() || doktor.toLongLong() < 1) {
        warn(kUyari, QStringLiteral("Doktor seçimini yapınız!"), FhastaField::Doktor);
        return false;
    }
    if (isBlank(visit(fields::HASTAKABUL::HTIP))) {
        warn(kUyari, QStringLiteral("Hastanın geliş tipini seçiniz!"), FhastaField::GelisTipi);
        return false;
    }
    return true;
}

bool FhastaLogic::kaydet(bool moveFocus)
{
    if (!checkVisit(moveFocus))
        return false;
    // UseExisting has already brought the registered patient into the visit, so kaydet stops
    // without storing. The user saves again to store the visit for that patient.
    switch (askAboutDuplicate()) {
    case Duplicate::None:
    case Duplicate::GoOn: break;
    case Duplicate::UseExisting:
    case Duplicate::Stop: return false;
    }
    try {
        // Putting the visit into editing can itself fail on the database. That failure is shown
        // with the general save text.
        ensureVisitEditing();
    } catch (const db::DbError& e) {
        m_s.messages.failure(ui::failureTextFor(e, kSaveFailed), e.message());
        return false;
    }
    if (!storeVisit())
        return false;
    // storeVisit may have taken a new patient number, so the number field is refreshed from the
    // stored row.
    const QVariant hastano = visit(fields::HASTAKABUL::HASTANO);
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    emit stateChanged();
    return true;
}

// A new patient (no patient number yet) whose identity number, or surname, name
// and birth date, another patient has already: the receptionist chooses. "Evet"
// brings the registered patient into the visit and stores nothing; "Hayır" makes
// the new patient; "İptal" goes back to the screen.
FhastaLogic::Duplicate FhastaLogic::askAboutDuplicate()
{
    // Only a fresh visit without a patient number can create a new patient, so only that case is
    // checked.
    if (!isFresh() || !visit(fields::HASTAKABUL::HASTANO).isNull())
        return Duplicate::None;
    std::optional<PatientMatch> match;
    try {
        match = findDuplicatePatient(
            m_s.ses, visit(fields::HASTAKABUL::HTCKIMLIK).toString(), visit(fields::HASTAKABUL::HSOYAD).toString(),
            visit(fields::HASTAKABUL::HAD).toString(), visit(fields::HASTAKABUL::HDOGTAR).toDate());
    } catch (const db::DbError& e) {
        m_s.messages.failure(ui::failureTextFor(e, kSaveFailed), e.message());
        return Duplicate::Stop;
    }
    if (!match)
        return Duplicate::None;
    // Ok is the "Evet" answer: use the registered patient. No makes a new patient anyway, and
    // Cancel stops the save.
    switch (m_s.messages.askYesNoCancel(QStringLiteral("Kayıtlı Hasta"), duplicateQuestion(*match))) {
    case ui::MessageAnswer::No: return Duplicate::GoOn;
    case ui::MessageAnswer::Cancel: return Duplicate::Stop;
    case ui::MessageAnswer::Ok: break;
    }
    try {
        // The matched number is remembered as if it had been typed, and the patient is then looked
        // up by that number.
        m_rememberedNo = QString::number(match->hastano);
        lookupPatient(sql::patientByNumber, match->hastano);
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
    return Duplicate::UseExisting;
}

void FhastaLogic::visitChangedElsewhere(const core::ChangedElsewhere& changed)
{
    // The old value is the number the row was stored under, which is not affected by anything
    // typed since.
    const QVariant hastasira = thastakabul.oldValue(fields::HASTAKABUL::HASTASIRA);
    if (!m_s.messages.confirm(QStringLiteral("Kayıt Değişmiş"),
                              changed.question(QStringLiteral("Bu hasta kabul kaydı")), ui::MessageIcon::Warning))
        return; // what was typed stays on the screen, unsaved
    // A visit deleted elsewhere, or one that never had a number, cannot be reloaded, so a new
    // visit is opened instead.
    if (changed.deleted || hastasira.isNull()) {
        m_mode = Mode::NewVisit;
        formShow();
    } else {
        loadVisit(hastasira.toLongLong());
    }
}

// Numbers, the patient master row and the visit row are stored together or not
// at all. Two workstations saving at once may take the same visit number (or
// wait on each other's counter update); the one that loses has its work undone
// and numbers again, so no number is given twice and none is skipped.
bool FhastaLogic::storeVisit()
{
    // The overall clock bounds the retry window, while attemptClock measures only the current
    // attempt for the stall test.
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        // The flags record which numbers this attempt assigned, so a failed attempt clears only
        // those and keeps a patient number that was typed or looked up.
        bool tookSira = false, tookNo = false;
        QElapsedTimer attemptClock;
        attemptClock.start();
        try {
            NoAutoCommit guard{&thastakabul, &thasta};
            db::runAtomically(m_s.ses, [&] {
                // The patient number is taken before the visit number. With a highest visit of 41
                // the new visit gets 42, and an empty table gives 1.
                if (visit(fields::HASTAKABUL::HASTANO).isNull()) {
                    thastakabul.setValue(fields::HASTAKABUL::HASTANO, takePatientNumber());
                    tookNo = true;
                }
                if (visit(fields::HASTAKABUL::HASTASIRA).isNull()) {
                    const QVariant say = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::highestVisit));
                    const qint64 n = say.isNull() ? 0 : say.toLongLong();
                    thastakabul.setValue(fields::HASTAKABUL::HASTASIRA, n > 0 ? n + 1 : 1);
                    tookSira = true;
                }
                // The master row is written before the visit row, inside the same atomic run, so
                // either both are stored or neither is.
                insertPatientMasterRow();
                thastakabul.post();
            });
            return true;
        } catch (const MissingCounter&) {
            m_s.messages.warning(kUyari, kNoCounter);
            return false;
        } catch (const core::ChangedElsewhere& changed) {
            // The master row dataset is closed, so the failed attempt's row is not left on it.
            thasta.close();
            visitChangedElsewhere(changed);
            return false;
        } catch (const db::DbError& e) {
            // The numbers taken went back with the rollback: give them back here too.
            if (thastakabul.isEditing()) {
                // The numbers are cleared so the next attempt, or the next save, takes fresh ones.
                if (tookSira)
                    thastakabul.setValue(fields::HASTAKABUL::HASTASIRA, QVariant());
                if (tookNo)
                    thastakabul.setValue(fields::HASTAKABUL::HASTANO, QVariant());
            }
            thasta.close();
            // The stall test comes before the race test. An attempt judged a stall is not retried,
            // even inside the window.
            if (isStall(e, attemptClock.elapsed())) {
                m_s.messages.failure(ui::failureTextFor(e, kRecordHeld), e.message());
                return false;
            }
            // A lost race inside the window pauses and starts the whole numbering and storing
            // again.
            if (isRace(e) && clock.elapsed() < kRetryWindowMs) {
                backOff(attempt);
                continue;
            }
            // A race that outlasts the window is shown as a record held elsewhere. Any other
            // refusal is shown as the database rejecting the save.
            m_s.messages.failure(ui::failureTextFor(e, isRace(e) ? kRecordHeld : kSaveFailed), e.message());
            return false;
        }
    }
}

qint64 FhastaLogic::takePatientNumber()
{
    for (;;) {
        // execute returns the number of rows changed. Zero means there is no EVRAKSIRA row to
        // advance.
        if (db::Query::execute(m_s.ses, QString::fromLatin1(sql::advanceCounter)) == 0)
            throw MissingCounter{};
        // The counter is read in the same transaction after its update, so this value is the one
        // just taken.
        const qint64 n = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::readCounter)).toLongLong();
        // A number some patient already has (rows loaded behind the counter's
        // back) would join two people: skip it.
        if (db::Query::scalar(m_s.ses, QString::fromLatin1(sql::patientExists), {{QStringLiteral("hastano"), n}})
                .toLongLong()
            == 0)
            return n;
    }
}

// The master row is opened by the visit's patient number. An existing row is left untouched, and a
// null number writes nothing.
void FhastaLogic::insertPatientMasterRow()
{
    const QVariant hastano = visit(fields::HASTAKABUL::HASTANO);
    thasta.close();
    thasta.setParam(QStringLiteral("deger"), hastano);
    thasta.open();
    if (!thasta.isEmpty() || hastano.isNull())
        return;
    thasta.append();
    auto v = [this](const QString& f) { return visit(f); };
    auto set = [this](const QString& f, const QVariant& val) { thasta.setValue(f, val); };
    set(fields::LHASTA::HASTANO, hastano);
    // These visit field names are used directly as LHASTA column names, so each master column
    // takes the visit field of the same name.
    for (const QString& f : {fields::HASTAKABUL::HTCKIMLIK, fields::HASTAKABUL::HSOYAD, fields::HASTAKABUL::HAD,
                             fields::HASTAKABUL::HBABAADI, fields::HASTAKABUL::HANAADI})
        set(f, trimmed(v(f)));
    set(fields::LHASTA::HGELISTAR, v(fields::HASTAKABUL::HMUATAR));
    if (!v(fields::HASTAKABUL::HDOGTAR).isNull())
        set(fields::LHASTA::HDOGTAR, v(fields::HASTAKABUL::HDOGTAR));
    for (const QString& f :
         {fields::HASTAKABUL::HDOGYER, fields::HASTAKABUL::HSICILNO, fields::HASTAKABUL::HSERINO,
          fields::HASTAKABUL::HYAKINLIK, fields::HASTAKABUL::HSIGORTADURUM, fields::HASTAKABUL::BAGKURYAKINLIK,
          fields::HASTAKABUL::HCINSIYET, fields::HASTAKABUL::HADRES, fields::HASTAKABUL::HILCE, fields::HASTAKABUL::HIL,
          fields::HASTAKABUL::HEVTEL, fields::HASTAKABUL::HISTEL, fields::HASTAKABUL::HCEPTEL})
        set(f, trimmed(v(f)));
    set(fields::LHASTA::TURKOD, v(fields::HASTAKABUL::TURKOD));
    set(fields::LHASTA::UYRUKKOD, v(fields::HASTAKABUL::UYRUKKOD));
    set(fields::LHASTA::NUFUSKAYITIL, v(fields::HASTAKABUL::NUFUSKAYIL));
    set(fields::LHASTA::NUFUSKAYITILCE, v(fields::HASTAKABUL::NUFUSKAYILCE));
    set(fields::LHASTA::KURUMNO, v(fields::HASTAKABUL::KURUMNO).toLongLong());
    // BIRIMNO is set only when it holds text. Otherwise the appended row keeps whatever the append
    // gave it.
    if (!isBlank(v(fields::HASTAKABUL::BIRIMNO)))
        set(fields::LHASTA::BIRIMNO, v(fields::HASTAKABUL::BIRIMNO));
    set(fields::LHASTA::MEMURADSOY, v(fields::HASTAKABUL::MEMURADSOY));
    set(fields::LHASTA::MEMURTCKIMLIK, v(fields::HASTAKABUL::MEMURTCKIMLIK));
    // The post runs inside the caller's atomic run, so a later failure there rolls this row back
    // too.
    thasta.post();
}

bool FhastaLogic::createPatientMasterIfMissing()
{
    // Returns true when a master row exists after the run, whether it was just inserted or was
    // already there. Without a visit row or patient number it returns false and touches nothing.
    if (!hasVisitRow() || visit(fields::HASTAKABUL::HASTANO).isNull())
        return false;
    try {
        bool inserted = false;
        NoAutoCommit guard{&thasta};
        db::runAtomically(m_s.ses, [&] {
            insertPatientMasterRow();
            inserted = thasta.isOpen() && !thasta.isEmpty();
        });
        return inserted;
    } catch (const db::DbError& e) {
        thasta.close();
        m_s.messages.failure(ui::failureTextFor(e, QStringLiteral("Hasta kartı oluşturulamadı. Tekrar deneyin.")),
                             e.message());
        return false;
    }
}

// ------------------------------------------------------------------ new, delete, close

void FhastaLogic::yeni()
{
    // leavingVisit is emitted before anything is replaced, so PatientSync still sees the old
    // visit.
    emit leavingVisit();
    try {
        thasta1.close();
        openDoctors(-1);
        openVisit(QString::fromLatin1(sql::visitEmpty), {});
        m_picker.reload();
        // Unlike showNewVisit, a new row started here also sets HVIZETAR to the server date.
        startNewRow(true);
        m_picker.resetGroupFilter();
        m_lines.resetTotals();
        m_hno.clear();
        emit focusRequested(FhastaField::Hno);
        m_rememberedTc.clear();
        m_rememberedNo.clear();
        m_pickersEnabled = isBlank(visit(fields::HASTAKABUL::HPROVIZYONNO));
    } catch (const db::DbError& e) {
        dbError(e);
    }
    emit stateChanged();
}

bool FhastaLogic::tumunuSil()
{
    if (!hasVisitRow())
        return false;
    if (!m_s.messages.confirm(kUyari, QStringLiteral("Silmek istediğinizden eminmisiniz?")))
        return false;
    // A row in Insert state was never stored, so cancelling it is all that needs deleting.
    if (thastakabul.state() == db::Dataset::Insert) {
        // Never stored: dropping the pending row is the whole deletion.
        thastakabul.cancel();
        formShow();
        return true;
    }
    // Pending edits are dropped first, so the visit number used below is the stored one.
    if (thastakabul.isEditing())
        thastakabul.cancel();
    const QVariant hastasira = visit(fields::HASTAKABUL::HASTASIRA);
    try {
        NoAutoCommit guard{&thastakabul};
        // The child rows and the visit row go in one atomic run. A failure leaves every table as
        // it was.
        db::runAtomically(m_s.ses, [&] {
            for (const QString& del : sql::visitChildDeletes())
                db::Query::execute(m_s.ses, del, {{QStringLiteral("hastasira"), hastasira}});
            thastakabul.remove();
        });
    } catch (const db::DbError& e) {
        dbError(e);
        return false;
    }
    // formShow opens whichever visit m_mode selects.
    formShow();
    return true;
}

void FhastaLogic::close()
{
    // The next formShow opens a new visit, and leavingVisit then lets PatientSync store the
    // patient changes.
    m_mode = Mode::NewVisit;
    emit leavingVisit();
}

void FhastaLogic::copyPatient()
{
    // m_clipboard is indexed like kClipboardFields, which sets its size in the constructor.
    for (int i = 0; i < kClipboardFields.size(); ++i) {
        const QVariant v = visit(kClipboardFields[i]);
        m_clipboard[i] = kClipboardTrimmed.contains(kClipboardFields[i]) ? trimmed(v) : v;
    }
}

bool FhastaLogic::pastePatient()
{
    if (!hasVisitRow())
        return false;
    const QVariant fatura = visit(fields::HASTAKABUL::HKURFATSIRA);
    const QVariant taburcu = visit(fields::HASTAKABUL::TABURCUDURUM);
    // Pasting is refused when HKURFATSIRA holds a non-zero number, or when TABURCUDURUM holds
    // anything other than blank or "0".
    if ((!fatura.isNull() && fatura.toLongLong() != 0) || (!isBlank(taburcu) && taburcu.toString() != "0"))
        return false;
    try {
        ensureVisitEditing();
        for (int i = 0; i < kClipboardFields.size(); ++i)
            thastakabul.setValue(kClipboardFields[i], m_clipboard[i]);
    } catch (const db::DbError& e) {
        dbError(e);
        return false;
    }
    emit stateChanged();
    return true;
}

// ------------------------------------------------------------------ service picker and lines

void FhastaLogic::applyGroupFilter(int index)
{
    // Focus moves to the picker only when ServicePicker reports that the filter was applied.
    if (m_picker.applyGroupFilter(index))
        emit focusRequested(FhastaField::ServicePicker);
}

bool FhastaLogic::addLine()
{
    if (!thizmet.isOpen() || thizmet.currentRow() < 0)
        return false;
    // The visit is saved first so the line has a visit number to hang on. With false, the save
    // does not move focus.
    if (!kaydet(false))
        return false;
    // The line date is the server date, which must not be earlier than the examination date. A
    // visit dated tomorrow refuses lines today, and an unread clock refuses every line.
    if (!m_tar.isValid() || m_tar < visit(fields::HASTAKABUL::HMUATAR).toDate()) {
        m_s.messages.warning(kUyari, QStringLiteral("İşlem tarihi muayene tarihinden küçük olamaz!"));
        return false;
    }
    VisitLines::NewLine line;
    line.hastasira = visit(fields::HASTAKABUL::HASTASIRA);
    line.hastano = visit(fields::HASTAKABUL::HASTANO);
    line.hizmetkod = thizmet.value(fields::LHIZMET::HIZMETKOD);
    line.grupkod = thizmet.value(fields::LHIZMET::HIZMETGRUPKOD);
    line.hizmetadi = thizmet.value(fields::LHIZMET::HIZMETADI);
    line.ozelfiyat = thizmet.value(fields::LHIZMET::OZELFIYAT);
    line.doktorno = visit(fields::HASTAKABUL::DOKTORNO);
    line.servisno = visit(fields::HASTAKABUL::SERVISNO);
    line.islemtar = m_tar;
    // The line and the visit's total are stored together or not at all.
    if (!m_lines.add(line, kLineFailed))
        return false;
    m_picker.clearTyped();
    emit focusRequested(FhastaField::ServicePicker);
    emit stateChanged();
    return true;
}

bool FhastaLogic::deleteLine()
{
    bool deleted = false;
    // A line still being inserted is never offered for deletion. Focus returns to the grid whether
    // or not anything was deleted.
    if (tkabuldetay.isOpen() && tkabuldetay.currentRow() >= 0 && tkabuldetay.state() != db::Dataset::Insert
        && m_s.messages.confirm(kUyari, QStringLiteral("Detay silmek istediğinizden eminmisiniz?"))) {
        deleted = m_lines.writeLinesAndTotal(
            visit(fields::HASTAKABUL::HASTASIRA), tkabuldetay, [this] { tkabuldetay.remove(); }, kLineDeleteFailed);
    }
    emit focusRequested(FhastaField::LinesGrid);
    return deleted;
}

bool FhastaLogic::writeLinesAndTotal(db::Dataset& lines, const std::function<void()>& change,
                                     const QString& failureText)
{
    // Passes the visit number on screen, so the change and the total are written for that visit.
    return m_lines.writeLinesAndTotal(visit(fields::HASTAKABUL::HASTASIRA), lines, change, failureText);
}

// Totals and lines are always recomputed or reopened for the visit on screen, which gives a null
// number when there is no visit row.
void FhastaLogic::recomputeTotals() { m_lines.recomputeTotals(visit(fields::HASTAKABUL::HASTASIRA)); }

void FhastaLogic::reopenLines() { m_lines.reopen(visit(fields::HASTAKABUL::HASTASIRA)); }

} // namespace admission
