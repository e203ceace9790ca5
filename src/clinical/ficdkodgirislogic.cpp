/*
 * Runs the examination record of one visit, with no widgets. formShow reads the visit, opens or
 * creates the epikriz row of its doctor, fills blank history texts from a previous visit and opens
 * both diagnosis grids. doctorChosen switches the record to another doctor after posting what is
 * pending. Diagnosis rows are numbered in their beforePost hook and posted through a retry loop
 * that moves past numbers taken meanwhile. The epikriz row is posted before any diagnosis and is
 * guarded by a change counter kept in m_epikrizStamp. kaydet and canClose also require exactly one
 * primary final diagnosis.
 */
#include "src/clinical/ficdkodgirislogic.h"
#include "src/clinical/ficdkodgirissql.h"
#include "src/core/changestamp.h"
#include "src/core/session.h"
#include "src/onlineprotocol/onlineprtal.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/soap/soaperror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "fields.h"
#include <algorithm>

namespace clinical {

namespace E = fields::EPIKRIZ;
namespace P = fields::POLIKLINIKTANI;
namespace H = fields::HASTAKABUL;

using namespace sql;

namespace {

const QString kOnTani = QStringLiteral("Ön Tanı");
const QString kKesinTani = QStringLiteral("Kesin Tanı");
const QString kPrimary = QStringLiteral("E");
const QString kNotPrimary = QStringLiteral("H");
const QString kUyari = QStringLiteral("Uyarı");
// Discharge status written when the row has none: "treated as an outpatient".
constexpr int kDefaultTaburcuDurum = 2;
// Service groups whose line names fill the request texts.
constexpr int kLabGroup = 9;
constexpr int kRadGroup = 8;
// How many times a diagnosis whose number another workstation took meanwhile
// is posted again with the next number.
constexpr int kKeyAttempts = 8;

// The texts of the epikriz row that the user types.
const QStringList& typedTexts()
{
    // These are the columns compared against m_baseline. The protocol number and the discharge
    // status count here as well as the free texts.
    static const QStringList t{E::SIKAYETI,     E::HIKAYESI,    E::OZGECMIS,    E::SOYGECMIS,
                               E::FIZIKMUAYENE, E::LABACIKLAMA, E::RADACIKLAMA, E::EKGACIKLAMA,
                               E::YNOT,         E::PROTOKOLNO,  E::TABURCUDURUM};
    return t;
}

// Whitespace alone counts as blank, so a NULL and "  " are treated alike.
bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

FicdkodgirisLogic::FicdkodgirisLogic(core::Session& session, QObject* parent)
    : QObject(parent), thastakabul(session.ses), tdoktorlar(session.ses), tepikriz1(session.ses), tontani(session.ses),
      tkesintani(session.ses), ttaburcu(session.ses), m_s(session)
{
    thastakabul.setObjectName(QStringLiteral("thastakabul"));
    thastakabul.setSelectSql(QString::fromLatin1(kVisitSelect));
    tdoktorlar.setObjectName(QStringLiteral("tdoktorlar"));
    tdoktorlar.setSelectSql(QString::fromLatin1(kDoctorsSelect));
    ttaburcu.setObjectName(QStringLiteral("ttaburcu"));
    ttaburcu.setSelectSql(QStringLiteral("select * from ttaburcudurum order by durumno"));

    tepikriz1.setObjectName(QStringLiteral("tepikriz1"));
    tepikriz1.setSelectSql(QString::fromLatin1(kEpikrizSelect));
    tepikriz1.setInsertSql(QString::fromLatin1(kEpikrizInsert));
    tepikriz1.setUpdateSql(QString::fromLatin1(kEpikrizUpdate));
    tepikriz1.setDeleteSql(QString::fromLatin1(kEpikrizDelete));
    // After every post, the counter just written becomes the one this workstation expects, and the
    // stored texts become the new baseline.
    tepikriz1.afterPost = [this](db::Dataset& ds) {
        m_epikrizStamp = core::stampValue(ds.value(core::kStampCounter));
        keepBaseline();
    };
    // Empty texts are stored as NULL, so "is not null" means "has a text".
    tepikriz1.beforePost = [](db::Dataset& ds) {
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const db::FieldInfo& f = ds.field(c);
            if ((f.type == db::FieldType::Text || f.type == db::FieldType::Char) && !ds.value(c).isNull()
                && ds.value(c).toString().isEmpty())
                ds.setValue(c, QVariant());
        }
    };
    // An epikriz row changed on another workstation since it was opened here is not written over.
    core::guardDataset(tepikriz1, E::kTable, {E::HASTASIRA, E::DOKTORNO}, [this] { return m_epikrizStamp; });

    const QString insert = QString::fromUtf8(kDiagnosisInsert);
    const QString update = QString::fromUtf8(kDiagnosisUpdate);
    const QString remove = QString::fromUtf8(kDiagnosisDelete);
    tontani.setObjectName(QStringLiteral("tontani"));
    tontani.setSelectSql(QString::fromUtf8(kPreliminarySelect));
    tkesintani.setObjectName(QStringLiteral("tkesintani"));
    tkesintani.setSelectSql(QString::fromUtf8(kFinalSelect));
    for (db::Dataset* ds : {&tontani, &tkesintani}) {
        ds->setInsertSql(insert);
        ds->setUpdateSql(update);
        ds->setDeleteSql(remove);
    }
    // Both grids share the same SQL. Only the hook's flag separates preliminary rows from final
    // ones.
    tontani.beforePost = [this](db::Dataset& ds) { beforeDiagnosisPost(ds, false); };
    tkesintani.beforePost = [this](db::Dataset& ds) { beforeDiagnosisPost(ds, true); };
}

// ------------------------------------------------------------------ opening

bool FicdkodgirisLogic::readVisit(qint64 hastasira)
{
    thastakabul.close();
    thastakabul.setParam(QStringLiteral("hastasira"), hastasira);
    thastakabul.open();
    // An empty result means no visit with that number, for example one deleted on another
    // workstation.
    if (thastakabul.isEmpty()) {
        m_s.messages.warning(kUyari, QStringLiteral("Geliş kaydı bulunamadı; başka bir iş istasyonunda silinmiş "
                                                    "olabilir. Hasta kabul ekranını yenileyin."));
        return false;
    }
    if (thastakabul.isNull(H::DOKTORNO)) {
        m_s.messages.warning(kUyari, QStringLiteral("Gelişte doktor seçilmemiş. Epikriz için önce hasta kabul "
                                                    "ekranında doktoru seçip kaydedin."));
        return false;
    }
    return true;
}

bool FicdkodgirisLogic::formShow(qint64 hastasira)
{
    // The context is cleared first, so isOpen() stays false if any step below fails.
    m_context = {};
    try {
        if (!readVisit(hastasira))
            return false;
        // A.1: an invoiced visit is locked unless the user holds right 39.
        m_invoiced = thastakabul.value(H::HKURFATSIRA).toLongLong() != 0;
        m_context.hastasira = hastasira;
        m_context.hastano = thastakabul.value(H::HASTANO).toLongLong();
        m_context.doktorno = thastakabul.value(H::DOKTORNO);
        m_context.htip = thastakabul.value(H::HTIP).toString();
        m_context.hmuatar = thastakabul.value(H::HMUATAR).toDate();
        m_context.locked = m_invoiced && !m_s.hasRight(kEditInvoicedVisitRight);
        // A.2
        m_caption = thastakabul.value(H::HAD).toString() + QLatin1Char(' ') + thastakabul.value(H::HSOYAD).toString()
                    + QStringLiteral("   Epikriz Girişi");
        // A.4
        tdoktorlar.close();
        tdoktorlar.setParam(QStringLiteral("hastasira"), hastasira);
        tdoktorlar.open();
        // A.5, A.6 and A.10: the row, its history and its discharge status,
        // stored in one post when anything changed.
        openEpikriz(m_context.doktorno, m_context.doktorno);
        carryHistory();
        // A discharge status the user already chose is kept; only a NULL gets the default.
        if (tepikriz1.isNull(E::TABURCUDURUM))
            tepikriz1.setValue(E::TABURCUDURUM, kDefaultTaburcuDurum);
        // The row is still editing when it is new, was given history, or got the default status.
        // Otherwise nothing is written on opening.
        if (tepikriz1.isEditing())
            tepikriz1.post();
        // A.7, A.8
        ttaburcu.close();
        ttaburcu.open();
        openDiagnoses();
    } catch (const db::DbError& e) {
        m_context = {};
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz açılamadı."));
        return false;
    } catch (const core::ChangedElsewhere& changed) {
        // Changed in the moment between reading and storing the opening values.
        m_s.ses.rollbackRetaining();
        m_context = {};
        m_s.messages.warning(kUyari,
                             changed.notice(QStringLiteral("Bu epikriz")) + QStringLiteral(" Ekranı yeniden açınız."));
        return false;
    }
    // The signals go out only after every step succeeded, so the prescription tab never loads a
    // half-opened record.
    emit visitOpened(m_context); // A.9: the prescription tab loads here
    emit focusRequested(Focus::ProtokolNo);
    return true;
}

// The row is keyed by doktorno, while the protocol number of a new row is proposed for
// proposalDoctor. Every call here passes the same doctor for both.
void FicdkodgirisLogic::openEpikriz(const QVariant& doktorno, const QVariant& proposalDoctor)
{
    tepikriz1.close();
    tepikriz1.setParam(QStringLiteral("hastasira"), m_context.hastasira);
    tepikriz1.setParam(QStringLiteral("doktorno"), doktorno);
    tepikriz1.open();
    // A row not yet in the database starts with counter 0.
    m_epikrizStamp = tepikriz1.isEmpty() ? 0 : core::stampValue(tepikriz1.value(core::kStampCounter));
    if (!tepikriz1.isEmpty()) {
        keepBaseline();
        return;
    }
    // A new row stays in append state, unstored, until something posts it; formShow does that
    // during opening.
    tepikriz1.append();
    tepikriz1.setValue(E::HASTASIRA, m_context.hastasira);
    tepikriz1.setValue(E::DOKTORNO, doktorno);
    tepikriz1.setValue(E::PROTOKOLNO, pronosay(m_s.ses, proposalDoctor));
    keepBaseline();
}

QVariant FicdkodgirisLogic::pronosay(db::Transaction& tr, const QVariant& doktorno)
{
    // A single-value query; it returns whatever kPronosay yields for the doctor.
    return db::Query::scalar(tr, QString::fromLatin1(kPronosay), {{QStringLiteral("doktorno"), doktorno}});
}

void FicdkodgirisLogic::carryHistory()
{
    static const QStringList history{E::SIKAYETI, E::HIKAYESI, E::OZGECMIS, E::SOYGECMIS};
    bool anyEmpty = false;
    for (const QString& f : history)
        anyEmpty = anyEmpty || isBlank(tepikriz1.value(f));
    if (!anyEmpty)
        return;
    db::Query q(m_s.ses, QString::fromLatin1(kHistory));
    q.setParam(QStringLiteral("hastasira"), m_context.hastasira);
    q.setParam(QStringLiteral("hastano"), m_context.hastano);
    q.setParam(QStringLiteral("doktorno"), m_context.doktorno);
    q.exec();
    // With no earlier row found, the texts stay as they are.
    if (!q.next())
        return;
    // Query column i matches history[i], so the SELECT must list the four texts in this order.
    // Only blank texts are filled, and only from non-NULL values.
    for (int i = 0; i < history.size(); ++i) {
        if (isBlank(tepikriz1.value(history[i])) && !q.isNull(i))
            tepikriz1.setValue(history[i], q.value(i));
    }
}

void FicdkodgirisLogic::openDiagnoses()
{
    for (db::Dataset* ds : {&tontani, &tkesintani}) {
        ds->close();
        ds->setParam(QStringLiteral("hastasira"), m_context.hastasira);
        ds->setParam(QStringLiteral("doktorno"), m_context.doktorno);
        ds->open();
        // Every row is fetched; beforeDiagnosisPost relies on canFetchMore to know whether more
        // rows exist.
        ds->fetchAll();
    }
}

void FicdkodgirisLogic::doctorChosen(const QVariant& doktorno)
{
    if (!isOpen() || doktorno.isNull())
        return;
    // What was typed for the doctor being left is stored first, not dropped.
    if (!postDiagnosis(DiagnosisMode::Preliminary) || !postDiagnosis(DiagnosisMode::Final) || !postEpikriz())
        return;
    try {
        // The context takes the new doctor before the rows are opened, because openEpikriz and
        // openDiagnoses read their keys from it.
        m_context.doktorno = doktorno;
        openEpikriz(doktorno, doktorno);
        openDiagnoses();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Doktorun epikriz kaydı açılamadı."));
        return;
    }
    emit doctorChanged(m_context);
}

// ---------------------------------------------------------------- diagnoses

void FicdkodgirisLogic::icdTyped(DiagnosisMode mode, const QString& code)
{
    db::Dataset& ds = grid(mode);
    if (m_context.locked || !ds.isOpen())
        return;
    const QString typed = code.trimmed();
    QVariant description;
    try {
        // An empty code skips the lookup, so the row gets a NULL code and a NULL description.
        if (!typed.isEmpty())
            description =
                db::Query::scalar(m_s.ses, QString::fromLatin1(kIcdLookup), {{QStringLiteral("icdkodno"), typed}});
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("ICD kodu aranamadı."));
        return;
    }
    // On an empty grid the typed code starts a row. Otherwise it overwrites the current row, which
    // is not posted here.
    if (ds.isEmpty())
        ds.append();
    ds.setValue(P::ICDKOD, typed.isEmpty() ? QVariant() : QVariant(typed));
    ds.setValue(P::ICDACIKLAMA, description);
    // Final rows get their TIP when they are posted, in beforeDiagnosisPost.
    if (mode != DiagnosisMode::Final)
        ds.setValue(P::TIP, kOnTani);
}

bool FicdkodgirisLogic::appendDiagnosis(DiagnosisMode mode)
{
    db::Dataset& ds = grid(mode);
    if (m_context.locked || !ds.isOpen())
        return false;
    // A row already being edited is posted before a new one is started. If that post fails, no row
    // is added.
    if (ds.isEditing() && !postDiagnosis(mode))
        return false;
    ds.append();
    if (mode != DiagnosisMode::Final)
        ds.setValue(P::TIP, kOnTani);
    return true;
}

void FicdkodgirisLogic::beforeDiagnosisPost(db::Dataset& ds, bool final)
{
    // The epikriz row first, so the diagnoses never stand without it.
    if (!postEpikriz())
        throw db::Abort{};
    // Numbering and keys are set only for new rows; edits of stored rows keep theirs.
    if (ds.state() != db::Dataset::Insert)
        return;
    // Final rows take the screen's doctor and preliminary rows take the epikriz row's doctor.
    // After openEpikriz these are the same.
    const QVariant doktor = final ? m_context.doktorno : tepikriz1.value(E::DOKTORNO);
    const qint64 max =
        db::Query::scalar(m_s.ses, QString::fromLatin1(kMaxIcdSira),
                          {{QStringLiteral("hastasira"), m_context.hastasira}, {QStringLiteral("doktorno"), doktor}})
            .toLongLong();
    // For example, with 3 the highest stored number, the row gets 4. If 4 was refused as taken,
    // the floor becomes 5, and the next attempt writes at least 5 even if the highest-number query
    // still reports 3.
    ds.setValue(P::ICDSIRA, std::max<qint64>(max + 1, m_retryFloor));
    ds.setValue(P::HASTASIRA, m_context.hastasira);
    ds.setValue(P::DOKTORNO, doktor);
    if (!final) {
        // Preliminary rows are never primary.
        ds.setValue(P::BIRINCILTANI, kNotPrimary);
        return;
    }
    if (isBlank(ds.value(P::BIRINCILTANI))) {
        // A blank flag is set to primary only when the grid holds at most one row and nothing more
        // can be fetched, so that only a sole final diagnosis becomes primary on its own.
        const bool heldRows = ds.rowCount() > 1 || ds.canFetchMore();
        ds.setValue(P::BIRINCILTANI, heldRows ? kNotPrimary : kPrimary);
    }
    ds.setValue(P::TIP, kKesinTani);
}

// Another workstation may have taken the number between reading the highest
// one and writing: the row is written again with the next number.
bool FicdkodgirisLogic::postWithRetry(db::Dataset& ds)
{
    // The floor belongs to this one call and is cleared on every exit, so a later post numbers
    // from the database again.
    m_retryFloor = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            const bool posted = ds.post();
            m_retryFloor = 0;
            return posted;
        } catch (const db::DbError& e) {
            // Only a new row whose number collided is retried. Other errors, and errors on
            // updates, are thrown at once.
            const bool taken = ds.state() == db::Dataset::Insert && (e.isUniqueViolation() || e.isLockConflict());
            if (!taken || attempt >= kKeyAttempts) {
                m_retryFloor = 0;
                throw;
            }
            // The failed number plus one: a refused 4 sets the floor to 5.
            m_retryFloor = ds.value(P::ICDSIRA).toInt() + 1;
        }
    }
}

bool FicdkodgirisLogic::postDiagnosis(DiagnosisMode mode)
{
    db::Dataset& ds = grid(mode);
    // A grid with nothing pending counts as posted, which lets callers chain this ahead of other
    // saves.
    if (!ds.isEditing())
        return true;
    if (m_context.locked)
        return false;
    const bool final = mode == DiagnosisMode::Final;
    // Only preliminary rows need a code; a final row may be posted without one.
    if (!final && isBlank(ds.value(P::ICDKOD))) {
        m_s.messages.warning(kUyari, QStringLiteral("Icdkod boş olamaz!"));
        return false;
    }
    try {
        return postWithRetry(ds);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Tanı kaydedilemedi."));
        return false;
    }
}

void FicdkodgirisLogic::cancelDiagnosis(DiagnosisMode mode)
{
    db::Dataset& ds = grid(mode);
    if (ds.isEditing())
        ds.cancel();
}

bool FicdkodgirisLogic::deleteDiagnosis(DiagnosisMode mode)
{
    db::Dataset& ds = grid(mode);
    // currentRow() < 0 means the grid has no row to delete.
    if (m_context.locked || !ds.isOpen() || ds.currentRow() < 0)
        return false;
    // A row never posted exists only in the grid, so cancelling it is the whole delete.
    if (ds.state() == db::Dataset::Insert) {
        ds.cancel();
        return true;
    }
    try {
        // Pending edits of the current row are thrown away before the stored row is removed.
        if (ds.isEditing())
            ds.cancel();
        return ds.remove();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Tanı silinemedi."));
        return false;
    }
}

bool FicdkodgirisLogic::pickDiagnosis(DiagnosisMode mode, const QString& icdKod, const QString& icdAciklama)
{
    // Prescription picks are not handled by this record.
    if (mode == DiagnosisMode::Prescription)
        return false;
    db::Dataset& ds = grid(mode);
    if (m_context.locked || !ds.isOpen())
        return false;
    // A row being edited takes the chosen code; otherwise a new row.
    if (!ds.isEditing())
        ds.append();
    ds.setValue(P::ICDKOD, icdKod);
    ds.setValue(P::ICDACIKLAMA, icdAciklama);
    if (mode == DiagnosisMode::Preliminary)
        ds.setValue(P::TIP, kOnTani);
    // MEDULA is cleared on every pick, on an edited row too.
    ds.setValue(P::MEDULA, QVariant());
    return postDiagnosis(mode);
}

// ------------------------------------------------------------ saving, closing

bool FicdkodgirisLogic::postEpikriz()
{
    if (!tepikriz1.isEditing())
        return true;
    try {
        return tepikriz1.post();
    } catch (const core::ChangedElsewhere& changed) {
        // The row lock taken for the comparison goes with the undo.
        m_s.ses.rollbackRetaining();
        if (m_s.messages.confirm(QStringLiteral("Kayıt Değişmiş"), changed.question(QStringLiteral("Bu epikriz")),
                                 ui::MessageIcon::Warning)) {
            try {
                openEpikriz(tepikriz1.oldValue(E::DOKTORNO), tepikriz1.oldValue(E::DOKTORNO));
            } catch (const db::DbError& e) {
                ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz yeniden yüklenemedi."));
            }
        }
        return false; // declined: what was typed stays, unsaved
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz kaydedilemedi."));
        return false;
    }
}

int FicdkodgirisLogic::primaryCount()
{
    // kaydet and canClose accept only a result of exactly one; both zero and two refuse.
    return db::Query::scalar(
               m_s.ses, QString::fromUtf8(kPrimaryCount),
               {{QStringLiteral("hastasira"), m_context.hastasira}, {QStringLiteral("doktorno"), m_context.doktorno}})
        .toInt();
}

bool FicdkodgirisLogic::kaydet()
{
    if (!isOpen() || m_context.locked)
        return false;
    // Rows typed into the grids are part of what "Kaydet" stores.
    if (!postDiagnosis(DiagnosisMode::Preliminary) || !postDiagnosis(DiagnosisMode::Final))
        return false;
    if (!postEpikriz())
        return false;
    int count = 0;
    try {
        count = primaryCount();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Kesin tanılar okunamadı."));
        return false;
    }
    // The diagnoses and the epikriz row are already posted at this point. The rule below decides
    // only what the user is told and where the focus goes.
    if (count == 1) {
        m_s.messages.information(QStringLiteral("Onay"), QStringLiteral("Kayıt yapıldı"));
        return true;
    }
    m_s.messages.warning(kUyari,
                         QStringLiteral("Kayıt gerçekleşmedi!! Kesin tanılarla birincil tanı belirtilmemiştir!"));
    emit focusRequested(Focus::FinalGrid);
    return false;
}

void FicdkodgirisLogic::keepBaseline()
{
    m_baseline.clear();
    // Called after reading, proposing and storing, so a protocol number proposed for a new row is
    // part of the baseline and not a pending change.
    for (const QString& f : typedTexts())
        m_baseline.insert(f, tepikriz1.value(f));
}

// Changed since the row was read, proposed or stored: a proposed protocol
// number of a new row is no change of the user's.
bool FicdkodgirisLogic::textsPending() const
{
    if (!tepikriz1.isEditing())
        return false;
    for (const QString& f : typedTexts()) {
        const QVariant now = tepikriz1.value(f), before = m_baseline.value(f);
        // Two blank values count as equal, so NULL against "  " is no change. "a" against "a " is
        // a change.
        if (isBlank(now) != isBlank(before) || (!isBlank(now) && now.toString() != before.toString()))
            return true;
    }
    return false;
}

bool FicdkodgirisLogic::hasPendingChanges() const
{
    // An edited diagnosis row is always pending, even if nothing in it differs.
    return textsPending() || tontani.isEditing() || tkesintani.isEditing();
}

bool FicdkodgirisLogic::canClose()
{
    if (!isOpen())
        return true;
    if (hasPendingChanges()) {
        const ui::MessageAnswer a =
            m_s.messages.askYesNoCancel(QStringLiteral("Onay"), QStringLiteral("Değişiklikler kaydedilsin mi?"));
        if (a == ui::MessageAnswer::Cancel)
            return false;
        // Only Ok saves; any other answer except Cancel discards every pending edit.
        if (a == ui::MessageAnswer::Ok) {
            if (!postDiagnosis(DiagnosisMode::Preliminary) || !postDiagnosis(DiagnosisMode::Final) || !postEpikriz())
                return false;
        } else {
            cancelDiagnosis(DiagnosisMode::Preliminary);
            cancelDiagnosis(DiagnosisMode::Final);
            if (tepikriz1.isEditing())
                tepikriz1.cancel();
        }
    }
    // A record with no final diagnoses closes without the primary check.
    if (tkesintani.isEmpty())
        return true;
    try {
        if (primaryCount() == 1)
            return true;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Kesin tanılar okunamadı."));
        // If the count cannot be read, the screen may still close.
        return true;
    }
    m_s.messages.warning(kUyari,
                         QStringLiteral("Kesin tanılarda birincil tanı(E) belirtilmemiştir. Lütfen belirtiniz"));
    emit focusRequested(Focus::FinalGrid);
    return false;
}

// ------------------------------------------------------------- texts, lines

void FicdkodgirisLogic::setText(const QString& field, const QString& text)
{
    if (!tepikriz1.isOpen())
        return;
    // Empty text is stored as NULL, the same as the beforePost hook does.
    tepikriz1.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
}

void FicdkodgirisLogic::fillFromLines(int group, const QString& field)
{
    if (!isOpen())
        return;
    QString text;
    try {
        db::Query q(m_s.ses, QString::fromLatin1(kLinesOfGroup));
        q.setParam(QStringLiteral("grup"), group);
        q.setParam(QStringLiteral("hastasira"), m_context.hastasira);
        q.exec();
        while (q.next())
            text += q.text(0) + QStringLiteral(" ,");
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Hizmet satırları okunamadı."));
        return;
    }
    // More lines than the column holds: the names that fit, whole.
    const int col = tepikriz1.fieldIndex(field);
    // An unknown column or a zero length leaves the text uncut.
    const int width = col >= 0 ? tepikriz1.field(col).length : 0;
    if (width > 0 && text.size() > width) {
        // Searching from width - 2 makes the kept text end with a whole " ," inside the width. For
        // example, with width 20 and "HEMOGRAM ,GLUKOZ ,UREA ," (24 chars), the match at 16 keeps
        // "HEMOGRAM ,GLUKOZ ," (18). When not even the first name fits, the text is cut hard at
        // the width.
        const int cut = text.lastIndexOf(QStringLiteral(" ,"), width - 2);
        text = cut > 0 ? text.left(cut + 2) : text.left(width);
    }
    setText(field, text);
}

void FicdkodgirisLogic::labGetir() { fillFromLines(kLabGroup, E::LABACIKLAMA); }

void FicdkodgirisLogic::radGetir() { fillFromLines(kRadGroup, E::RADACIKLAMA); }

// ---------------------------------------------------------- protocol number

bool FicdkodgirisLogic::protokolEkle(soap::CallMonitor* monitor)
{
    if (!isOpen())
        return false;
    // A number already in the row blocks a second request until the row's number is cleared.
    if (!isBlank(tepikriz1.value(E::ONLINEPRT))) {
        m_s.messages.warning(kUyari,
                             QStringLiteral("Online Protokol Numarası Zaten Alınmış! Silmeden Tekrar Alamazsınız"));
        return false;
    }
    const int visit = tepikriz1.value(E::HASTASIRA).toInt();
    QString answer;
    try {
        answer = onlineprotocol::onlineprtal(m_s, visit, onlineprotocol::kKindPol, monitor);
    } catch (const soap::SoapError& e) {
        if (e.kind() == soap::SoapError::Cancelled)
            m_s.messages.failure(QStringLiteral("Online protokol numarası alma iptal edildi. Servis numarayı vermiş "
                                                "olabilir; tekrar \"Protokol Ekle\" denendiğinde o numara bulunur."),
                                 e.detail());
        else
            m_s.messages.failure(e.message(), e.detail());
        return false;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Online protokol numarası alınamadı."));
        return false;
    }
    // A reply starting with '#' is a message from the service, not a number, and is shown as it
    // is.
    if (answer.startsWith(QLatin1Char('#'))) {
        m_s.messages.warning(kUyari, answer);
        return false;
    }
    // The number was stored in the row by this workstation: no change of another's.
    try {
        const qint64 now = core::readStamp(m_s.ses, E::kTable, {E::HASTASIRA, E::DOKTORNO},
                                           {tepikriz1.value(E::HASTASIRA), tepikriz1.value(E::DOKTORNO)});
        // A rise of exactly one is taken as this workstation's own write of the number. Any other
        // rise leaves the old stamp, so the guard reports the row as changed elsewhere when it is
        // posted.
        if (now == m_epikrizStamp + 1)
            m_epikrizStamp = now;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Epikriz okunamadı."));
        return false;
    }
    tepikriz1.setValue(E::ONLINEPRT, answer);
    // The returned number is written into the editing row and posted with the rest of what is
    // pending.
    return postEpikriz();
}

} // namespace clinical
