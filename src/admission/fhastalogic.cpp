#include "fhastalogic.h"
#include "admissionsql.h"
#include "patientsync.h"
#include "core/session.h"
#include "db/dberror.h"
#include "db/query.h"
#include "ui/dbfailure.h"
#include "ui/messageservice.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace admission {

namespace {

const QString kUyari = QStringLiteral("Uyarı");
const QString kUyariUnlem = QStringLiteral("Uyarı!");

// Shown when the counter row the database must come with is missing.
const QString kNoCounter = QStringLiteral("Hasta numarası sayacı (EVRAKSIRA) bulunamadı, yeni hasta numarası verilemiyor!");

// Visit fields the patient clipboard carries (Alt+C, Alt+V).
const QStringList kClipboardFields = {"HSOYAD", "HAD", "HBABAADI", "HMUATAR", "HDOGYER", "HSICILNO", "HSERINO",
                                      "HSIGORTADURUM", "HADRES", "HILCE", "HIL", "HEVTEL", "HISTEL", "HCEPTEL",
                                      "KURUMNO", "BIRIMNO"};
const QStringList kClipboardTrimmed = {"HSOYAD", "HAD", "HBABAADI", "HDOGYER", "HSICILNO", "HSERINO",
                                       "HSIGORTADURUM", "HADRES", "HILCE", "HIL", "HEVTEL", "HISTEL", "HCEPTEL"};

// Saves of two workstations at the same moment meet in these refusals: the
// other save finished first, so this one is undone and numbered again.
bool isRace(const db::DbError& e)
{
    return e.isUniqueViolation() || e.isUpdateConflict() || e.isDeadlock() || e.isLockConflict();
}

// A row held for the whole lock time-out is no race: another workstation's
// transaction stays open on it (a hung computer, a pulled cable), and waiting
// again would only freeze this one too. The engine refuses such a row as it
// refuses a race (an update conflict, or a key violation for a key another open
// transaction inserted), so the attempt's own length tells them apart: a race
// is refused as soon as the other save commits, within milliseconds.
bool isStall(const db::DbError& e, qint64 attemptMs)
{
    return e.isLockTimeout() || attemptMs >= (db::kLockTimeoutSeconds - 1) * 1000;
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
    const int ceiling = std::min(2 << std::min(attempt, 6), 100); // 4, 8, ... 100 ms
    QThread::msleep(ulong(QRandomGenerator::global()->bounded(1, ceiling + 1)));
}

const QString kRecordHeld = QStringLiteral(
    "Kayıt yapılamadı: kayıt başka bir iş istasyonunda kullanımda. Girdiğiniz bilgiler ekranda duruyor; "
    "biraz sonra tekrar kaydedin.");
const QString kSaveFailed = QStringLiteral(
    "Kayıt yapılamadı: veritabanı kaydı kabul etmedi. Girdiğiniz bilgiler ekranda duruyor; "
    "bilgileri kontrol edip tekrar kaydedin.");
const QString kLineFailed = QStringLiteral(
    "Hizmet eklenemedi: veritabanı satırı ya da toplamı kabul etmedi, hiçbir şey kaydedilmedi. "
    "Tekrar deneyin.");
const QString kLinesHeld = QStringLiteral(
    "Hizmet satırları değiştirilemedi: hasta kaydı başka bir iş istasyonunda kullanımda, hiçbir şey "
    "değişmedi. Biraz sonra tekrar deneyin.");
const QString kLineDeleteFailed = QStringLiteral(
    "Hizmet silinemedi: veritabanı silmeyi ya da toplamı kabul etmedi, hiçbir şey değişmedi. Tekrar deneyin.");

struct MissingCounter {};

QVariant trimmed(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

db::Decimal decimalOf(const QVariant& v)
{
    if (v.isNull())
        return db::Decimal(0, 2);
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::fromInt(v.toLongLong());
}

// Writes of a save belong to one unit of work: the datasets must not commit on their own.
class NoAutoCommit {
public:
    explicit NoAutoCommit(std::initializer_list<db::Dataset*> sets) : m_sets(sets)
    {
        for (db::Dataset* d : m_sets)
            d->setAutoCommit(false);
    }
    ~NoAutoCommit()
    {
        for (db::Dataset* d : m_sets)
            d->setAutoCommit(true);
    }

private:
    QVector<db::Dataset*> m_sets;
};

} // namespace

FhastaLogic::FhastaLogic(core::Session& session, QObject* parent)
    : QObject(parent), thastakabul(session.ses), thasta1(session.ses), thasta(session.ses),
      tkabuldetay(session.ses), thizmet(session.ses), ttarih(session.ses), tdoktor(session.ses),
      toplamlar(session.ses), m_s(session), m_clipboard(kClipboardFields.size())
{
    thastakabul.setObjectName(QStringLiteral("thastakabul"));
    thastakabul.setSelectSql(QString::fromLatin1(sql::visitEmpty));
    thastakabul.setInsertSql(sql::visitInsert());
    thastakabul.setUpdateSql(sql::visitUpdate());
    thastakabul.setDeleteSql(sql::visitDelete());
    thastakabul.beforePost = [this](db::Dataset& ds) {
        if (isBlank(ds.value(QStringLiteral("KULADI"))))
            ds.setValue(QStringLiteral("KULADI"), m_s.kuladi());
        if (isBlank(ds.value(QStringLiteral("SAAT"))) && m_saat.isValid())
            ds.setValue(QStringLiteral("SAAT"), m_saat.toString(QStringLiteral("HH:mm")));
        // The stored total follows the lines as they are now, not as the row was
        // read: a later save must not write back an old total.
        const QVariant h = ds.value(QStringLiteral("HASTASIRA"));
        if (!h.isNull()) {
            const QVariant tt = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::lineSum),
                                                  {{QStringLiteral("P_hastasira"), h}});
            ds.setValue(QStringLiteral("HHASTATOPLAM"), QVariant::fromValue(decimalOf(tt).roundHalfUp(2)));
        }
    };

    thasta1.setObjectName(QStringLiteral("thasta1"));
    thasta1.setSelectSql(QString::fromLatin1(sql::patientByNumber));
    thasta.setObjectName(QStringLiteral("thasta"));
    thasta.setSelectSql(QStringLiteral("select e.* from lhasta e where e.hastano=:deger"));
    thasta.setInsertSql(sql::patientInsert());
    thasta.setUpdateSql(sql::patientUpdate());
    connect(&thasta1, &db::Dataset::opened, this, &FhastaLogic::updateNoteColour);
    connect(&thasta, &db::Dataset::opened, this, &FhastaLogic::updateNoteColour);

    tkabuldetay.setObjectName(QStringLiteral("tkabuldetay"));
    tkabuldetay.setSelectSql(QString::fromLatin1(sql::linesOfVisit));
    tkabuldetay.setInsertSql(sql::lineInsert());
    tkabuldetay.setUpdateSql(sql::lineUpdate());
    tkabuldetay.setDeleteSql(sql::lineDelete());
    tkabuldetay.setGenerator(QStringLiteral("HDETAYNOSAY"), QStringLiteral("HDETAYNO"));
    tkabuldetay.beforePost = [this](db::Dataset& ds) { ds.setValue(QStringLiteral("KULADI"), m_s.kuladi()); };

    thizmet.setObjectName(QStringLiteral("thizmet"));
    thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
    ttarih.setObjectName(QStringLiteral("ttarih"));
    ttarih.setSelectSql(QString::fromLatin1(sql::serverClock));
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(QString::fromLatin1(sql::doctorsOfClinic));
    toplamlar.setObjectName(QStringLiteral("toplamlar"));
    toplamlar.setSelectSql(QString::fromLatin1(sql::visitTotals));
    resetTotals();
    // Leaving a visit brings the patient master row up to date from it.
    connect(this, &FhastaLogic::leavingVisit, this, [this] { PatientSync(*this).synchronise(); });
}

FhastaLogic::~FhastaLogic() = default;

// ------------------------------------------------------------------ helpers

bool FhastaLogic::hasVisitRow() const
{
    return thastakabul.isOpen() && (thastakabul.currentRow() >= 0 || thastakabul.isEditing());
}

bool FhastaLogic::isFresh() const
{
    return !thastakabul.isOpen() || thastakabul.state() == db::Dataset::Insert || thastakabul.isEmpty();
}

QVariant FhastaLogic::visit(const QString& field) const
{
    if (!hasVisitRow() || thastakabul.fieldIndex(field) < 0)
        return {};
    return thastakabul.value(field);
}

QString FhastaLogic::clinicText() const
{
    const QVariant servisno = visit(QStringLiteral("SERVISNO"));
    db::Dataset& list = m_s.fveriler.tservis;
    if (servisno.isNull() || !list.isOpen())
        return {};
    list.fetchAll();
    const int key = list.fieldIndex(QStringLiteral("SERVISNO"));
    const int name = list.fieldIndex(QStringLiteral("SERVISADI"));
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

void FhastaLogic::dbError(const QString& text) { m_s.messages.failure(ui::databaseFailureText(), text); }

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

void FhastaLogic::resetTotals()
{
    m_toplam = db::Decimal(0, 2);
    m_kdvliToplam = db::Decimal(0, 2);
}

void FhastaLogic::updateNoteColour()
{
    bool note = false;
    if (thasta1.isOpen() && thasta1.currentRow() >= 0)
        note = !thasta1.value(QStringLiteral("MESAJ")).toString().isEmpty();
    m_noteColour = note ? kNoteColour : kNoNoteColour;
    emit stateChanged();
}

void FhastaLogic::openDoctors(const QVariant& servisno)
{
    tdoktor.close();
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
    m_tar = ttarih.value(QStringLiteral("TAR")).toDate();
    m_saat = ttarih.value(QStringLiteral("SAAT")).toTime();
}

void FhastaLogic::reloadPicker()
{
    thizmet.close();
    thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
    thizmet.open();
}

void FhastaLogic::openLines(const QVariant& hastasira)
{
    tkabuldetay.close();
    tkabuldetay.setParam(QStringLiteral("HASTASIRA"), hastasira);
    tkabuldetay.open();
}

// ------------------------------------------------------------------ showing

void FhastaLogic::formShow()
{
    emit hideQuickList();
    resetTotals();
    try {
        buildGroupFilter();
        if (m_mode == Mode::NewVisit)
            showNewVisit();
        else
            showExistingVisit();
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

void FhastaLogic::openVisit(const QString& select, const QVariant& hastasira)
{
    if (thastakabul.isEditing())
        thastakabul.cancel();
    thastakabul.close();
    thastakabul.setSelectSql(select);
    if (!hastasira.isNull())
        thastakabul.setParam(QStringLiteral("Hastasira"), hastasira);
    thastakabul.open();
    afterVisitOpened();
}

void FhastaLogic::afterVisitOpened()
{
    thasta1.close();
    thasta1.setSelectSql(QString::fromLatin1(sql::patientByNumber));
    thasta1.setParam(QStringLiteral("deger"), visit(QStringLiteral("HASTANO")));
    thasta1.open();
    openLines(visit(QStringLiteral("HASTASIRA")));
    if (!tkabuldetay.isEmpty())
        tkabuldetay.last();
}

void FhastaLogic::startNewRow(bool setVizetar)
{
    thastakabul.append();
    reopenClock();
    thastakabul.setValue(QStringLiteral("HMUATAR"), m_tar);
    if (setVizetar)
        thastakabul.setValue(QStringLiteral("HVIZETAR"), m_tar);
}

void FhastaLogic::showNewVisit()
{
    openDoctors(-1);
    openVisit(QString::fromLatin1(sql::visitEmpty), {});
    reloadPicker();
    startNewRow(false);
    m_groupFilterIndex = 0;
    emit groupFilterChanged();
    m_hno.clear();
    emit focusRequested(FhastaField::Hno);
    m_rememberedTc.clear();
    m_rememberedNo.clear();
    m_pickersEnabled = true;
}

void FhastaLogic::showExistingVisit()
{
    openVisit(QString::fromLatin1(sql::visitByNumber), m_existingVisit);
    reloadPicker();
    reopenClock();
    visitLoaded();
}

void FhastaLogic::loadVisit(qint64 hastasira)
{
    try {
        openVisit(QString::fromLatin1(sql::visitByNumber), hastasira);
        visitLoaded();
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

void FhastaLogic::visitLoaded()
{
    openDoctors(visit(QStringLiteral("SERVISNO")));
    openDistricts(visit(QStringLiteral("HIL")));
    m_groupFilterIndex = 0;
    emit groupFilterChanged();
    const QVariant hastano = visit(QStringLiteral("HASTANO"));
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    emit focusRequested(FhastaField::Hno);
    resetTotals();
    const QVariant hastasira = visit(QStringLiteral("HASTASIRA"));
    toplamlar.close();
    toplamlar.setParam(QStringLiteral("hastasira"), hastasira);
    toplamlar.open();
    if (!toplamlar.isEmpty()) {
        m_toplam = decimalOf(toplamlar.value(QStringLiteral("HTOPLAM")));
        m_kdvliToplam = withVat(m_toplam);
    }
    m_rememberedTc = visit(QStringLiteral("HTCKIMLIK")).toString();
    m_rememberedNo = m_hno;
    m_pickersEnabled = isBlank(visit(QStringLiteral("HPROVIZYONNO")));
}

// ------------------------------------------------------------------ lookups

void FhastaLogic::lookupPatient(const char* select, const QVariant& deger)
{
    thasta1.close();
    thasta1.setSelectSql(QString::fromLatin1(select));
    thasta1.setParam(QStringLiteral("deger"), deger);
    thasta1.open();
    if (!thasta1.isEmpty()) {
        copyPatientIntoVisit();
        emit focusRequested(FhastaField::Saat);
    }
}

void FhastaLogic::hnoLeft()
{
    const QString text = m_hno.trimmed();
    if (!isFresh() || text.isEmpty())
        return;
    m_rememberedNo = text;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    try {
        // Text that is no number matches nobody.
        lookupPatient(sql::patientByNumber, ok ? QVariant(n) : QVariant());
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

void FhastaLogic::tcLeft()
{
    const QVariant tc = visit(QStringLiteral("HTCKIMLIK"));
    if (!isFresh() || isBlank(tc))
        return;
    m_rememberedTc = tc.toString().trimmed();
    try {
        lookupPatient(sql::patientByIdentity, tc);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

void FhastaLogic::copyPatientIntoVisit()
{
    ensureVisitEditing();
    auto p = [this](const char* f) { return thasta1.value(QString::fromLatin1(f)); };
    auto set = [this](const char* f, const QVariant& v) { thastakabul.setValue(QString::fromLatin1(f), v); };
    const QVariant hastano = p("HASTANO");
    set("HASTANO", hastano);
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    for (const char* f : {"HTCKIMLIK", "HSOYAD", "HAD", "HBABAADI", "HANAADI"})
        set(f, trimmed(p(f)));
    set("HDOGTAR", p("HDOGTAR"));
    for (const char* f : {"HDOGYER", "HSICILNO", "HSERINO", "HYAKINLIK", "HSIGORTADURUM", "BAGKURYAKINLIK",
                          "HCINSIYET", "HADRES"})
        set(f, trimmed(p(f)));
    set("TURKOD", p("TURKOD"));
    set("UYRUKKOD", p("UYRUKKOD"));
    set("NUFUSKAYIL", p("NUFUSKAYITIL"));
    set("NUFUSKAYILCE", p("NUFUSKAYITILCE"));
    const QVariant il = trimmed(p("HIL"));
    set("HIL", il);
    if (il.toLongLong() > 0)
        openDistricts(il);
    for (const char* f : {"HILCE", "HEVTEL", "HISTEL", "HCEPTEL"})
        set(f, trimmed(p(f)));
    set("KURUMNO", p("KURUMNO").toLongLong());
    reloadPicker();
}

void FhastaLogic::pickPatient(const QVariantMap& values)
{
    try {
        ensureVisitEditing();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            thastakabul.setValue(it.key(), it.value());
        if (values.contains(QStringLiteral("HASTANO"))) {
            const QVariant n = values.value(QStringLiteral("HASTANO"));
            m_hno = n.isNull() ? QString() : QString::number(n.toLongLong());
        }
        const QVariant il = values.value(QStringLiteral("HIL"));
        if (il.toLongLong() > 0)
            openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

void FhastaLogic::servisLeft()
{
    if (!hasVisitRow())
        return;
    try {
        openDoctors(visit(QStringLiteral("SERVISNO")));
        const QVariant doktor = visit(QStringLiteral("DOKTORNO"));
        if (doktor.isNull() || !tdoktor.locate(QStringLiteral("DOKTORNO"), doktor)) {
            const QVariant first = tdoktor.isEmpty() ? QVariant(0) : tdoktor.valueAt(0, tdoktor.fieldIndex("DOKTORNO"));
            if (first != doktor)
                thastakabul.setValue(QStringLiteral("DOKTORNO"), first);
        }
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
}

void FhastaLogic::ilChosen()
{
    const QVariant il = visit(QStringLiteral("HIL"));
    if (il.isNull())
        return;
    try {
        openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
}

void FhastaLogic::ilceEntered()
{
    const QVariant il = visit(QStringLiteral("HIL"));
    db::Dataset& tilce = m_s.fveriler.tilce;
    if (il.isNull() || (tilce.isOpen() && !tilce.isEmpty()))
        return;
    try {
        openDistricts(il);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
}

// ------------------------------------------------------------------ saving

bool FhastaLogic::checkVisit(bool moveFocus)
{
    if (visit(QStringLiteral("HMUATAR")).isNull()) {
        warn(kUyariUnlem, QStringLiteral("Muayene tarihi girilmemiş !"), FhastaField::MuaTar);
        return false;
    }
    if (moveFocus)
        emit focusRequested(FhastaField::ServicePicker);
    const QString htip = visit(QStringLiteral("HTIP")).toString();
    const QString clinic = clinicText().trimmed();
    if (htip == QStringLiteral("DİŞ MUAYENE") && clinic != QStringLiteral("DİŞ")) {
        warn(kUyariUnlem, QStringLiteral("Poliklinik tipi DİŞ olarak seçilmemiş !"), FhastaField::Servis);
        return false;
    }
    if (htip == QStringLiteral("ACİL") && clinic != QStringLiteral("ACİL")) {
        warn(kUyariUnlem, QStringLiteral("Poliklinik tipi ACİL olarak seçilmemiş !"), FhastaField::Servis);
        return false;
    }
    const bool soyadBos = isBlank(visit(QStringLiteral("HSOYAD")));
    if (soyadBos || isBlank(visit(QStringLiteral("HAD")))) {
        warn(kUyariUnlem, QStringLiteral("Soyad/Ad yazınız!"), soyadBos ? FhastaField::Soyad : FhastaField::Ad);
        return false;
    }
    if (isBlank(visit(QStringLiteral("HCINSIYET")))) {
        warn(kUyari, QStringLiteral("Cinsiyeti belirtiniz!"), FhastaField::Cinsiyet);
        return false;
    }
    if (isBlank(visit(QStringLiteral("HEVTEL")))) {
        warn(kUyari, QStringLiteral("Ev telefonunu yazınız!"), FhastaField::EvTel);
        return false;
    }
    const QVariant doktor = visit(QStringLiteral("DOKTORNO"));
    if (doktor.isNull() || doktor.toLongLong() < 1) {
        warn(kUyari, QStringLiteral("Doktor seçimini yapınız!"), FhastaField::Doktor);
        return false;
    }
    if (isBlank(visit(QStringLiteral("HTIP")))) {
        warn(kUyari, QStringLiteral("Hastanın geliş tipini seçiniz!"), FhastaField::GelisTipi);
        return false;
    }
    return true;
}

bool FhastaLogic::kaydet(bool moveFocus)
{
    if (!checkVisit(moveFocus))
        return false;
    try {
        ensureVisitEditing();
    } catch (const db::DbError& e) {
        m_s.messages.failure(kSaveFailed, e.message());
        return false;
    }
    if (!storeVisit())
        return false;
    const QVariant hastano = visit(QStringLiteral("HASTANO"));
    m_hno = hastano.isNull() ? QString() : QString::number(hastano.toLongLong());
    emit stateChanged();
    return true;
}

// Numbers, the patient master row and the visit row are stored together or not
// at all. Two workstations saving at once may take the same visit number (or
// wait on each other's counter update); the one that loses has its work undone
// and numbers again, so no number is given twice and none is skipped.
bool FhastaLogic::storeVisit()
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        bool tookSira = false, tookNo = false;
        QElapsedTimer attemptClock;
        attemptClock.start();
        try {
            NoAutoCommit guard{&thastakabul, &thasta};
            db::runAtomically(m_s.ses, [&] {
                if (visit(QStringLiteral("HASTANO")).isNull()) {
                    thastakabul.setValue(QStringLiteral("HASTANO"), takePatientNumber());
                    tookNo = true;
                }
                if (visit(QStringLiteral("HASTASIRA")).isNull()) {
                    const QVariant say = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::highestVisit));
                    const qint64 n = say.isNull() ? 0 : say.toLongLong();
                    thastakabul.setValue(QStringLiteral("HASTASIRA"), n > 0 ? n + 1 : 1);
                    tookSira = true;
                }
                insertPatientMasterRow();
                thastakabul.post();
            });
            return true;
        } catch (const MissingCounter&) {
            m_s.messages.warning(kUyari, kNoCounter);
            return false;
        } catch (const db::DbError& e) {
            // The numbers taken went back with the rollback: give them back here too.
            if (thastakabul.isEditing()) {
                if (tookSira)
                    thastakabul.setValue(QStringLiteral("HASTASIRA"), QVariant());
                if (tookNo)
                    thastakabul.setValue(QStringLiteral("HASTANO"), QVariant());
            }
            thasta.close();
            if (isStall(e, attemptClock.elapsed())) {
                m_s.messages.failure(kRecordHeld, e.message());
                return false;
            }
            if (isRace(e) && clock.elapsed() < kRetryWindowMs) {
                backOff(attempt);
                continue;
            }
            m_s.messages.failure(isRace(e) ? kRecordHeld : kSaveFailed, e.message());
            return false;
        }
    }
}

qint64 FhastaLogic::takePatientNumber()
{
    for (;;) {
        if (db::Query::execute(m_s.ses, QString::fromLatin1(sql::advanceCounter)) == 0)
            throw MissingCounter{};
        const qint64 n = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::readCounter)).toLongLong();
        // A number some patient already has (rows loaded behind the counter's
        // back) would join two people: skip it.
        if (db::Query::scalar(m_s.ses, QString::fromLatin1(sql::patientExists), {{QStringLiteral("hastano"), n}})
                .toLongLong() == 0)
            return n;
    }
}

void FhastaLogic::insertPatientMasterRow()
{
    const QVariant hastano = visit(QStringLiteral("HASTANO"));
    thasta.close();
    thasta.setParam(QStringLiteral("deger"), hastano);
    thasta.open();
    if (!thasta.isEmpty() || hastano.isNull())
        return;
    thasta.append();
    auto v = [this](const char* f) { return visit(QString::fromLatin1(f)); };
    auto set = [this](const char* f, const QVariant& val) { thasta.setValue(QString::fromLatin1(f), val); };
    set("HASTANO", hastano);
    for (const char* f : {"HTCKIMLIK", "HSOYAD", "HAD", "HBABAADI", "HANAADI"})
        set(f, trimmed(v(f)));
    set("HGELISTAR", v("HMUATAR"));
    if (!v("HDOGTAR").isNull())
        set("HDOGTAR", v("HDOGTAR"));
    for (const char* f : {"HDOGYER", "HSICILNO", "HSERINO", "HYAKINLIK", "HSIGORTADURUM", "BAGKURYAKINLIK",
                          "HCINSIYET", "HADRES", "HILCE", "HIL", "HEVTEL", "HISTEL", "HCEPTEL"})
        set(f, trimmed(v(f)));
    set("TURKOD", v("TURKOD"));
    set("UYRUKKOD", v("UYRUKKOD"));
    set("NUFUSKAYITIL", v("NUFUSKAYIL"));
    set("NUFUSKAYITILCE", v("NUFUSKAYILCE"));
    set("KURUMNO", v("KURUMNO").toLongLong());
    if (!isBlank(v("BIRIMNO")))
        set("BIRIMNO", v("BIRIMNO"));
    set("MEMURADSOY", v("MEMURADSOY"));
    set("MEMURTCKIMLIK", v("MEMURTCKIMLIK"));
    thasta.post();
}

bool FhastaLogic::createPatientMasterIfMissing()
{
    if (!hasVisitRow() || visit(QStringLiteral("HASTANO")).isNull())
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
        m_s.messages.failure(QStringLiteral("Hasta kartı oluşturulamadı. Tekrar deneyin."), e.message());
        return false;
    }
}

// ------------------------------------------------------------------ new, delete, close

void FhastaLogic::yeni()
{
    emit leavingVisit();
    try {
        thasta1.close();
        openDoctors(-1);
        openVisit(QString::fromLatin1(sql::visitEmpty), {});
        reloadPicker();
        startNewRow(true);
        m_groupFilterIndex = 0;
        emit groupFilterChanged();
        resetTotals();
        m_hno.clear();
        emit focusRequested(FhastaField::Hno);
        m_rememberedTc.clear();
        m_rememberedNo.clear();
        m_pickersEnabled = isBlank(visit(QStringLiteral("HPROVIZYONNO")));
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

bool FhastaLogic::tumunuSil()
{
    if (!hasVisitRow())
        return false;
    if (!m_s.messages.confirm(kUyari, QStringLiteral("Silmek istediğinizden eminmisiniz?")))
        return false;
    if (thastakabul.state() == db::Dataset::Insert) {
        // Never stored: dropping the pending row is the whole deletion.
        thastakabul.cancel();
        formShow();
        return true;
    }
    if (thastakabul.isEditing())
        thastakabul.cancel();
    const QVariant hastasira = visit(QStringLiteral("HASTASIRA"));
    try {
        NoAutoCommit guard{&thastakabul};
        db::runAtomically(m_s.ses, [&] {
            for (const QString& del : sql::visitChildDeletes())
                db::Query::execute(m_s.ses, del, {{QStringLiteral("hastasira"), hastasira}});
            thastakabul.remove();
        });
    } catch (const db::DbError& e) {
        dbError(e.message());
        return false;
    }
    formShow();
    return true;
}

void FhastaLogic::close()
{
    m_mode = Mode::NewVisit;
    emit leavingVisit();
}

void FhastaLogic::copyPatient()
{
    for (int i = 0; i < kClipboardFields.size(); ++i) {
        const QVariant v = visit(kClipboardFields[i]);
        m_clipboard[i] = kClipboardTrimmed.contains(kClipboardFields[i]) ? trimmed(v) : v;
    }
}

bool FhastaLogic::pastePatient()
{
    if (!hasVisitRow())
        return false;
    const QVariant fatura = visit(QStringLiteral("HKURFATSIRA"));
    const QVariant taburcu = visit(QStringLiteral("TABURCUDURUM"));
    if ((!fatura.isNull() && fatura.toLongLong() != 0) || (!isBlank(taburcu) && taburcu.toString() != "0"))
        return false;
    try {
        ensureVisitEditing();
        for (int i = 0; i < kClipboardFields.size(); ++i)
            thastakabul.setValue(kClipboardFields[i], m_clipboard[i]);
    } catch (const db::DbError& e) {
        dbError(e.message());
        return false;
    }
    emit stateChanged();
    return true;
}

// ------------------------------------------------------------------ service picker and lines

void FhastaLogic::buildGroupFilter()
{
    m_groupFilter.clear();
    m_groupFilter.append({0xFFFFFF, QStringLiteral("Aktif Hizmetler"), -1});
    db::Dataset& types = m_s.fveriler.thizmettur;
    if (types.isOpen()) {
        types.fetchAll();
        const int turno = types.fieldIndex(QStringLiteral("TURNO"));
        const int adi = types.fieldIndex(QStringLiteral("TURADI"));
        const int renk = types.fieldIndex(QStringLiteral("TURRENK"));
        for (int row = 0; row < types.rowCount(); ++row) {
            // An empty or unreadable TURRENK is no colour: such rows keep the grid's normal look.
            bool ok = false;
            const qint64 stored = types.valueAt(row, renk).toString().trimmed().toLongLong(&ok);
            std::optional<quint32> colour;
            if (ok && stored >= 0 && stored <= 0xFFFFFF)
                colour = quint32(stored);
            m_groupFilter.append({colour, types.valueAt(row, adi).toString(), types.valueAt(row, turno).toInt()});
        }
    }
    m_groupFilter.append({0x000000, QStringLiteral("Tüm Hizmetler"), -2});
    emit groupFilterChanged();
}

std::optional<quint32> FhastaLogic::serviceTypeColour(const QVariant& turno) const
{
    if (turno.isNull() || turno.toLongLong() <= 0)
        return std::nullopt;
    for (const GroupFilterEntry& e : m_groupFilter) {
        if (e.marker == turno.toLongLong())
            return e.colour;
    }
    return std::nullopt;
}

void FhastaLogic::applyGroupFilter(int index)
{
    if (index < 0 || index >= m_groupFilter.size())
        return;
    m_groupFilterIndex = index;
    const int marker = m_groupFilter[index].marker;
    if (marker == 0)
        return;
    try {
        thizmet.close();
        if (marker < 0) {
            thizmet.setSelectSql(QString::fromLatin1(sql::pickerActive));
        } else {
            thizmet.setSelectSql(QString::fromLatin1(sql::pickerGroup));
            thizmet.setParam(QStringLiteral("Grup"), marker);
        }
        thizmet.open();
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit focusRequested(FhastaField::ServicePicker);
}

void FhastaLogic::searchKey(const QString& text, bool backspace)
{
    if (backspace)
        m_hara.backspace();
    else
        for (QChar c : text)
            m_hara.type(c);
    const SearchWords words = searchWords(m_hara.text());
    try {
        thizmet.close();
        thizmet.setSelectSql(QString::fromUtf8(sql::pickerSearch));
        // The statement takes 250 characters: far more than any name holds.
        thizmet.setParam(QStringLiteral("w1"), containsPattern(words.first.left(248)));
        thizmet.setParam(QStringLiteral("w2"), containsPattern(words.second.left(248)));
        thizmet.open();
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
}

bool FhastaLogic::addLine()
{
    if (!thizmet.isOpen() || thizmet.currentRow() < 0)
        return false;
    if (!kaydet(false))
        return false;
    const QVariant hastasira = visit(QStringLiteral("HASTASIRA"));
    const QVariant kod = thizmet.value(QStringLiteral("HIZMETKOD"));
    try {
        if (!tkabuldetay.isOpen() || tkabuldetay.param(QStringLiteral("HASTASIRA")) != hastasira)
            openLines(hastasira);
        tkabuldetay.append();
        auto set = [this](const char* f, const QVariant& v) { tkabuldetay.setValue(QString::fromLatin1(f), v); };
        set("HASTANO", visit(QStringLiteral("HASTANO")));
        set("HASTASIRA", hastasira);
        set("HHIZMETKOD", kod);
        set("HHIZMETGRUPKOD", thizmet.value(QStringLiteral("HIZMETGRUPKOD")));
        set("HIZMETADI", thizmet.value(QStringLiteral("HIZMETADI")));
        set("HISLEMTAR", m_tar);
        set("HADET", 1);
        const QVariant fiyat = thizmet.value(QStringLiteral("OZELFIYAT"));
        if (!fiyat.isNull()) {
            set("HHASFIYAT", fiyat);
            set("HHASBIRFIYAT", qlonglong(unitPriceOf(decimalOf(fiyat))));
        }
        set("DOKTORNO", visit(QStringLiteral("DOKTORNO")));
        set("SERVISNO", visit(QStringLiteral("SERVISNO")));
        if (!m_tar.isValid() || m_tar < visit(QStringLiteral("HMUATAR")).toDate()) {
            tkabuldetay.cancel();
            m_s.messages.warning(kUyari, QStringLiteral("İşlem tarihi muayene tarihinden küçük olamaz!"));
            return false;
        }
    } catch (const db::DbError& e) {
        if (tkabuldetay.isEditing())
            tkabuldetay.cancel();
        m_s.messages.failure(kLineFailed, e.message());
        return false;
    }
    // The line and the visit's total are stored together or not at all.
    if (!writeLinesAndTotal(tkabuldetay, [this] { tkabuldetay.post(); }, kLineFailed))
        return false;
    m_hara.clear();
    emit focusRequested(FhastaField::ServicePicker);
    try {
        openLines(hastasira);
        if (!tkabuldetay.isEmpty())
            tkabuldetay.locate(QStringLiteral("HHIZMETKOD"), kod);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
    emit stateChanged();
    return true;
}

bool FhastaLogic::deleteLine()
{
    bool deleted = false;
    if (tkabuldetay.isOpen() && tkabuldetay.currentRow() >= 0 && tkabuldetay.state() != db::Dataset::Insert
        && m_s.messages.confirm(kUyari, QStringLiteral("Detay silmek istediğinizden eminmisiniz?"))) {
        deleted = writeLinesAndTotal(tkabuldetay, [this] { tkabuldetay.remove(); }, kLineDeleteFailed);
    }
    emit focusRequested(FhastaField::LinesGrid);
    return deleted;
}

bool FhastaLogic::writeLinesAndTotal(db::Dataset& lines, const std::function<void()>& change,
                                     const QString& failureText)
{
    const QVariant hastasira = visit(QStringLiteral("HASTASIRA"));
    db::Decimal total;
    QElapsedTimer clock;
    clock.start();
    try {
        NoAutoCommit guard{&lines};
        db::runAtomically(m_s.ses, [&] {
            change();
            if (!hastasira.isNull())
                total = storeVisitTotal(hastasira);
        });
    } catch (const db::DbError& e) {
        if (tkabuldetay.isEditing())
            tkabuldetay.cancel();
        // The lines on the screen show what the database holds after the undo.
        try {
            openLines(hastasira);
        } catch (const db::DbError&) {
        }
        m_s.messages.failure(isStall(e, clock.elapsed()) ? kLinesHeld : failureText, e.message());
        emit stateChanged();
        return false;
    }
    if (!hastasira.isNull()) {
        m_toplam = total;
        m_kdvliToplam = withVat(m_toplam);
    }
    emit stateChanged();
    return true;
}

db::Decimal FhastaLogic::storeVisitTotal(const QVariant& hastasira)
{
    const QVariant tt = db::Query::scalar(m_s.ses, QString::fromLatin1(sql::lineSum),
                                          {{QStringLiteral("P_hastasira"), hastasira}});
    const db::Decimal total = decimalOf(tt);
    const qint64 rows = db::Query::execute(m_s.ses, QString::fromLatin1(sql::storeVisitTotal),
                                           {{QStringLiteral("htoplam"), QVariant::fromValue(total.roundHalfUp(2))},
                                            {QStringLiteral("p_hastasira"), hastasira}});
    // Lines of a visit that is gone would be lines of nobody.
    if (rows != 1)
        throw db::DbError(QStringLiteral("Hasta kabul satırı bulunamadı (HASTASIRA %1), toplam yazılamadı.")
                              .arg(hastasira.toString()));
    return total;
}

void FhastaLogic::recomputeTotals()
{
    const QVariant hastasira = visit(QStringLiteral("HASTASIRA"));
    if (hastasira.isNull())
        return;
    try {
        db::Decimal total;
        db::runAtomically(m_s.ses, [&] { total = storeVisitTotal(hastasira); });
        m_toplam = total;
        m_kdvliToplam = withVat(m_toplam);
    } catch (const db::DbError& e) {
        m_s.messages.failure(QStringLiteral("Hasta toplamı güncellenemedi. Tekrar deneyin."), e.message());
    }
    emit stateChanged();
}

void FhastaLogic::reopenLines()
{
    const QVariant current = tkabuldetay.isOpen() && tkabuldetay.currentRow() >= 0
        ? tkabuldetay.value(QStringLiteral("HDETAYNO"))
        : QVariant();
    try {
        openLines(visit(QStringLiteral("HASTASIRA")));
        if (!current.isNull())
            tkabuldetay.locate(QStringLiteral("HDETAYNO"), current);
    } catch (const db::DbError& e) {
        dbError(e.message());
    }
}

} // namespace admission
