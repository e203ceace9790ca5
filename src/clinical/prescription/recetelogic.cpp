/*
 * Business rules of the prescription tab over three datasets: headers (treceteana), their drug
 * lines (trecete) and their diagnoses (trecetetani), joined by hastasira, doktorno and
 * erecetesira. open loads a visit's headers, and each header move rereads its children. Posting a
 * line or a diagnosis first saves the header, and the postEpikriz callback before that, and takes
 * the header's key. Every write is refused on a locked visit. Deletes of several rows run as one
 * atomic unit, and prepareReport collects the print tables and template. The coded value lists
 * used by the tab's combo boxes are also kept here.
 */
#include "src/clinical/prescription/recetelogic.h"
#include "fields.h"
#include "src/clinical/prescription/recetesql.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/numberwords/roman.h"
#include "src/platform/numberwords/tsayiyaz.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/os/paths.h"
#include <QDir>
#include <QStandardPaths>

namespace clinical {

namespace H = fields::ERECETEANA;
namespace L = fields::ERECETE;
namespace T = fields::ERECETETANI;

namespace {

const QString kUyari = QStringLiteral("Uyarı");
const QString kGenerator = QStringLiteral("ERECETESIRASAY");
// The largest number of boxes a line holds (ADET is a small integer).
constexpr int kMaxAdet = 32767;
// The highest line number SIRA can write in Roman numerals (MMMCMXCIX).
constexpr qint64 kMaxIlacSira = 3999;

// Posts of a delete belong to one unit of work: the datasets must not commit on their own.
class NoAutoCommit {
public:
    // Auto-commit is off for the guard's lifetime, and the destructor turns it back on even when
    // the delete throws.
    explicit NoAutoCommit(db::Dataset& ds) : m_ds(ds) { m_ds.setAutoCommit(false); }
    ~NoAutoCommit() { m_ds.setAutoCommit(true); }
    NoAutoCommit(const NoAutoCommit&) = delete;
    NoAutoCommit& operator=(const NoAutoCommit&) = delete;

private:
    db::Dataset& m_ds;
};

// A text longer than its column is refused with the column's caption before anything is written.
void checkWidth(ui::MessageService& messages, const db::Dataset& ds, const QString& field, const QString& caption,
                int width)
{
    // Length is counted in QString characters, and a null value counts as empty.
    if (ds.value(field).toString().size() > width) {
        messages.warning(kUyari, QStringLiteral("\"%1\" en çok %2 karakter olabilir.").arg(caption).arg(width));
        // Abort ends the post quietly: runPost returns false without a second message.
        throw db::Abort{};
    }
}

std::unique_ptr<report::MemoryTable> tableOf(db::Transaction& tr, const QString& sql, const QVariantHash& params)
{
    // Each entry of the hash binds a named parameter, and the table's columns take the query's
    // field names in order.
    db::Query q(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.field(i).name;
    auto table = std::make_unique<report::MemoryTable>(names);
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(q.value(i));
        table->addRow(std::move(row));
    }
    return table;
}

} // namespace

const QVector<ValueItem>& kullanimSekilleri()
{
    // The list is built on first use and then shared. Codes run from 1 to 18, with 99 for
    // "Belirtilmemiş".
    static const QVector<ValueItem> items{{1, QStringLiteral("Ağızdan(Oral)")},
                                          {2, QStringLiteral("Cilt üzerine(Epidermal)")},
                                          {3, QStringLiteral("Solunum yolu")},
                                          {4, QStringLiteral("Ağız içi")},
                                          {5, QStringLiteral("Burun içi(Intranazal)")},
                                          {6, QStringLiteral("Dil altı(Sublingual)")},
                                          {7, QStringLiteral("Dış kulak yolu")},
                                          {8, QStringLiteral("Kolon")},
                                          {9, QStringLiteral("Intra müsküler")},
                                          {10, QStringLiteral("Göz üzerine")},
                                          {11, QStringLiteral("Rektal")},
                                          {12, QStringLiteral("Intra vajinal")},
                                          {13, QStringLiteral("Intra dermal")},
                                          {14, QStringLiteral("Subkutan")},
                                          {15, QStringLiteral("Intra venöz")},
                                          {16, QStringLiteral("Kalp içi")},
                                          {17, QStringLiteral("Inhalasyon")},
                                          {18, QStringLiteral("Trans dermal")},
                                          {99, QStringLiteral("Belirtilmemiş")}};
    return items;
}

const QVector<ValueItem>& periyotBirimleri()
{
    static const QVector<ValueItem> items{{3, QStringLiteral("Gün")},
                                          {4, QStringLiteral("Hafta")},
                                          {5, QStringLiteral("Ay")},
                                          {6, QStringLiteral("Yıl")}};
    return items;
}

const QVector<ValueItem>& receteTurleri()
{
    static const QVector<ValueItem> items{{1, QStringLiteral("Normal")},
                                          {2, QStringLiteral("Kırmızı")},
                                          {3, QStringLiteral("Truncu")},
                                          {4, QStringLiteral("Mor")},
                                          {5, QStringLiteral("Yeşil")}};
    return items;
}

const QVector<ValueItem>& receteAltTurleri()
{
    static const QVector<ValueItem> items{
        {1, QStringLiteral("Ayaktan Reçetesi")},   {2, QStringLiteral("Yatan Reçetesi")},
        {3, QStringLiteral("Taburcu Reçetesi")},   {4, QStringLiteral("Günübirlik Reçetesi")},
        {5, QStringLiteral("Acil Reçetesi")},      {6, QStringLiteral("Yeşil Alan Reçetesi")},
        {7, QStringLiteral("Evde Bakım Reçetesi")}};
    return items;
}

const QVector<ValueItem>& aciklamaTurleri()
{
    static const QVector<ValueItem> items{{1, QStringLiteral("Teşhis/Tanı")},
                                          {2, QStringLiteral("Tedavi Süresi")},
                                          {3, QStringLiteral("Hasta Güvenlik ve İzleme Formu")},
                                          {4, QStringLiteral("Tetkik Sonucu")},
                                          {5, QStringLiteral("Endikasyon Dışı Kullanım İzni")},
                                          {99, QStringLiteral("Diğer")}};
    return items;
}

QVariant receteAltTurFor(const QString& htip)
{
    // Only these four visit types match, after trimming. For example, " ACİL " gives 5 ("Acil
    // Reçetesi"), and any other text gives a null QVariant, which leaves RECETEALTTUR null.
    const QString t = htip.trimmed();
    if (t == QStringLiteral("MUAYENE"))
        return 1;
    if (t == QStringLiteral("YATIŞ"))
        return 2;
    if (t == QStringLiteral("GÜNÜBİRLİK"))
        return 4;
    if (t == QStringLiteral("ACİL"))
        return 5;
    return {};
}

QString romagostrim(int adet)
{
    // For adet 3 the text is "D", then roman(3), then "B (", then TSayiYaz::Cevir("3"), then ")".
    return QStringLiteral("D") + numberwords::roman(adet) + QStringLiteral("B (")
           + numberwords::TSayiYaz::Cevir(QString::number(adet)) + QStringLiteral(")");
}

ReceteReport::ReceteReport() = default;
ReceteReport::~ReceteReport() = default;

ReceteLogic::ReceteLogic(core::Session& session, QObject* parent)
    : QObject(parent), treceteana(session.ses), trecete(session.ses), trecetetani(session.ses), m_s(session)
{
    treceteana.setObjectName(QStringLiteral("treceteana"));
    treceteana.setSelectSql(sql::kSelectHeaders);
    treceteana.setInsertSql(sql::kInsertHeader);
    treceteana.setUpdateSql(sql::kUpdateHeader);
    treceteana.setDeleteSql(sql::kDeleteHeader);
    // A new header takes its ERECETESIRA from the generator kGenerator.
    treceteana.setGenerator(kGenerator, H::ERECETESIRA);
    treceteana.onNewRecord = [this](db::Dataset& ds) { headerDefaults(ds); };
    treceteana.beforePost = [this](db::Dataset& ds) { beforeHeaderPost(ds); };
    // A failure here is shown as a message instead of leaving the scroll callback with an
    // exception.
    treceteana.afterScroll = [this](db::Dataset&) {
        try {
            readChildren();
        } catch (const db::DbError& e) {
            ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçetenin ilaçları okunamadı."));
        }
    };

    trecete.setObjectName(QStringLiteral("trecete"));
    trecete.setSelectSql(sql::kSelectLines);
    trecete.setInsertSql(sql::kInsertLine);
    trecete.setUpdateSql(sql::kUpdateLine);
    trecete.setDeleteSql(sql::kDeleteLine);
    trecete.beforePost = [this](db::Dataset& ds) { beforeLinePost(ds); };

    trecetetani.setObjectName(QStringLiteral("trecetetani"));
    trecetetani.setSelectSql(sql::kSelectDiagnoses);
    trecetetani.setInsertSql(sql::kInsertDiagnosis);
    trecetetani.setUpdateSql(sql::kUpdateDiagnosis);
    trecetetani.setDeleteSql(sql::kDeleteDiagnosis);
    trecetetani.beforePost = [this](db::Dataset& ds) { beforeDiagnosisPost(ds); };
}

ReceteLogic::~ReceteLogic() = default;

bool ReceteLogic::open(const ReceteVisit& visit)
{
    m_visit = visit;
    try {
        // The children are closed before the header is reopened with the new visit's patient and
        // doctor.
        trecete.close();
        trecetetani.close();
        treceteana.close();
        treceteana.setParam(QStringLiteral("hastasira"), visit.hastasira);
        treceteana.setParam(QStringLiteral("doktorno"), visit.doktorno);
        treceteana.open();
        // A locked visit shows what it has; it gets no new prescription.
        if (treceteana.isEmpty() && !visit.locked)
            treceteana.append();
        // Children are read even when no header row exists; headerKey then gives a null
        // erecetesira.
        readChildren();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçeteler okunamadı."));
        // A read failure has already been shown, so the caller only learns about it through false.
        return false;
    }
    return true;
}

QVariant ReceteLogic::headerKey(const QString& field) const
{
    // This gives a null QVariant when the header is closed or has no current row, and callers
    // treat that as "no saved header".
    if (!treceteana.isOpen() || treceteana.currentRow() < 0)
        return {};
    return treceteana.value(field);
}

void ReceteLogic::readChildren()
{
    const QVariant sira = headerKey(H::ERECETESIRA);
    for (db::Dataset* ds : {&trecete, &trecetetani}) {
        // A pending child edit is cancelled, so a change that was not posted is lost when the
        // header changes.
        if (ds->isEditing())
            ds->cancel();
        ds->close();
        ds->setParam(QStringLiteral("hastasira"), m_visit.hastasira);
        // A header that has no DOKTORNO yet, such as one just appended, falls back to the visit's
        // doctor.
        ds->setParam(QStringLiteral("doktorno"),
                     headerKey(H::DOKTORNO).isNull() ? m_visit.doktorno : headerKey(H::DOKTORNO));
        ds->setParam(QStringLiteral("erecetesira"), sira);
        ds->open();
    }
    emit changed();
}

void ReceteLogic::headerDefaults(db::Dataset& ds)
{
    // Only empty fields are filled, and the date only when the visit has a valid hmuatar. For
    // example, RECETETURU becomes 1, the "Normal" entry of receteTurleri.
    if (ds.isNull(H::RECETETARIHI) && m_visit.hmuatar.isValid())
        ds.setValue(H::RECETETARIHI, m_visit.hmuatar);
    if (ds.isNull(H::RECETETURU))
        ds.setValue(H::RECETETURU, 1);
    if (ds.isNull(H::RECETEALTTUR))
        ds.setValue(H::RECETEALTTUR, receteAltTurFor(m_visit.htip));
}

bool ReceteLogic::refuseWhenLocked()
{
    if (!m_visit.locked)
        return false;
    m_s.messages.warning(kUyari, QStringLiteral("Bu geliş faturalanmış; reçetesini değiştirme yetkiniz yok."));
    return true;
}

void ReceteLogic::beforeHeaderPost(db::Dataset& ds)
{
    if (refuseWhenLocked())
        throw db::Abort{};
    checkWidth(m_s.messages, ds, H::RECETENO, QStringLiteral("Reçete No"), 15);
    checkWidth(m_s.messages, ds, H::ACIKLAMA, QStringLiteral("Reçete Açıklaması"), 500);
    // Only a new header takes the visit's patient and doctor; an edited one keeps its own.
    if (ds.state() == db::Dataset::Insert) {
        ds.setValue(H::HASTASIRA, m_visit.hastasira);
        ds.setValue(H::DOKTORNO, m_visit.doktorno);
    }
}

void ReceteLogic::saveHeaderFirst()
{
    // The epikriz is saved first through the postEpikriz callback, when one is set.
    if (postEpikriz)
        postEpikriz();
    if (!treceteana.isOpen())
        throw db::DbError(QStringLiteral("Reçete açık değil."));
    // With no header row yet, one is appended, and its onNewRecord defaults are filled.
    if (treceteana.currentRow() < 0)
        treceteana.append();
    const QVariant before = headerKey(H::ERECETESIRA);
    // A failed header post throws Abort, so the line or diagnosis post that called this stops too.
    if (treceteana.isEditing() && !treceteana.post())
        throw db::Abort{};
    // A header saved just now: its lines and diagnoses belong to its new key.
    if (before != headerKey(H::ERECETESIRA)) {
        for (db::Dataset* ds : {&trecete, &trecetetani}) {
            ds->setParam(QStringLiteral("doktorno"), headerKey(H::DOKTORNO));
            ds->setParam(QStringLiteral("erecetesira"), headerKey(H::ERECETESIRA));
        }
    }
}

void ReceteLogic::beforeLinePost(db::Dataset& ds)
{
    if (refuseWhenLocked())
        throw db::Abort{};
    // A null ADET counts as 0, so a line with no count is allowed and shows as zero boxes.
    const int adet = ds.isNull(L::ADET) ? 0 : ds.value(L::ADET).toInt();
    if (adet < 0) {
        m_s.messages.warning(kUyari, QStringLiteral("Adet eksi olamaz; kutu sayısını 0 ya da daha büyük girin."));
        throw db::Abort{};
    }
    if (adet > kMaxAdet) {
        m_s.messages.warning(kUyari, QStringLiteral("Adet en çok %1 olabilir.").arg(kMaxAdet));
        throw db::Abort{};
    }
    if (ds.value(L::ILACAD).toString().trimmed().isEmpty()) {
        m_s.messages.warning(kUyari, QStringLiteral("İlaç adı boş olamaz!"));
        throw db::Abort{};
    }
    checkWidth(m_s.messages, ds, L::ILACAD, QStringLiteral("İlaç Adı"), 200);
    checkWidth(m_s.messages, ds, L::BARKOD, QStringLiteral("Barkod"), 25);
    checkWidth(m_s.messages, ds, L::DOZ, QStringLiteral("Doz-1"), 4);
    checkWidth(m_s.messages, ds, L::ARALIK, QStringLiteral("Periyot"), 4);
    checkWidth(m_s.messages, ds, L::ACIKLAMA, QStringLiteral("Açıklama"), 500);
    // The header is saved only after every check on the line has passed, so a refused line leaves
    // the header as it was.
    saveHeaderFirst();
    if (ds.state() == db::Dataset::Insert) {
        // Numbered after the highest line of the prescription, so a deleted number stays a gap.
        const QVariant max = db::Query::scalar(m_s.ses, sql::kMaxLine,
                                               {{QStringLiteral("hastasira"), headerKey(H::HASTASIRA)},
                                                {QStringLiteral("doktorno"), headerKey(H::DOKTORNO)},
                                                {QStringLiteral("erecetesira"), headerKey(H::ERECETESIRA)}});
        if (max.toLongLong() >= kMaxIlacSira) {
            m_s.messages.warning(kUyari, QStringLiteral("Bu reçetenin satır numaraları bitti; yeni bir reçete açın."));
            throw db::Abort{};
        }
        ds.setValue(L::ILACSIRA, max.toLongLong() + 1);
        ds.setValue(L::HASTASIRA, headerKey(H::HASTASIRA));
        ds.setValue(L::DOKTORNO, headerKey(H::DOKTORNO));
        ds.setValue(L::ERECETESIRA, headerKey(H::ERECETESIRA));
    }
    // Both texts are worked out again on every post: ROMAGOSTRIM from the current ADET and SIRA
    // from ILACSIRA.
    ds.setValue(L::ROMAGOSTRIM, romagostrim(adet));
    ds.setValue(L::SIRA, numberwords::roman(ds.value(L::ILACSIRA).toLongLong()));
}

void ReceteLogic::beforeDiagnosisPost(db::Dataset& ds)
{
    if (refuseWhenLocked())
        throw db::Abort{};
    if (ds.value(T::ICDKOD).toString().trimmed().isEmpty()) {
        m_s.messages.warning(kUyari, QStringLiteral("ICD kodu boş olamaz!"));
        throw db::Abort{};
    }
    // The empty check runs first, so a blank code gets its own message rather than a width
    // message.
    checkWidth(m_s.messages, ds, T::ICDKOD, QStringLiteral("ICD Kod"), 10);
    checkWidth(m_s.messages, ds, T::ICDACIKLAMA, QStringLiteral("Açıklama"), 200);
    // The header is saved only after the code checks pass.
    saveHeaderFirst();
    if (ds.state() == db::Dataset::Insert) {
        ds.setValue(T::HASTASIRA, headerKey(H::HASTASIRA));
        ds.setValue(T::DOKTORNO, headerKey(H::DOKTORNO));
        ds.setValue(T::ERECETESIRA, headerKey(H::ERECETESIRA));
    }
}

bool ReceteLogic::runPost(db::Dataset& ds, const QString& failureText)
{
    try {
        // Abort means a check has already warned the user, so no further message is shown.
        return ds.post();
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        // The row stays as typed, in its state, for the user to correct.
        m_s.messages.failure(e.isUniqueViolation() && &ds == &trecetetani
                                 ? QStringLiteral("Bu tanı reçetede zaten var; kaydedilmedi.")
                                 : failureText,
                             e.message());
        return false;
    }
}

bool ReceteLogic::newHeader()
{
    if (refuseWhenLocked())
        return false;
    try {
        // A pending header edit is posted first; if that post fails, no new header is opened.
        if (treceteana.isEditing() && !runPost(treceteana, QStringLiteral("Reçete başlığı kaydedilemedi.")))
            return false;
        treceteana.append();
        // This shows empty line and diagnosis lists for the new header, which has no key yet.
        readChildren();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Yeni reçete açılamadı."));
        return false;
    }
    return true;
}

bool ReceteLogic::kaydet()
{
    // With nothing pending there is nothing to save, and that counts as success.
    if (!treceteana.isOpen() || !treceteana.isEditing())
        return true;
    return runPost(treceteana, QStringLiteral("Reçete başlığı kaydedilemedi."));
}

bool ReceteLogic::selectHeader(int row)
{
    // Selecting the current row again does nothing and doesn't post a pending edit.
    if (!treceteana.isOpen() || row == treceteana.currentRow())
        return true;
    if (treceteana.isEditing() && !runPost(treceteana, QStringLiteral("Reçete başlığı kaydedilemedi.")))
        return false;
    try {
        return treceteana.moveTo(row); // reads the lines and diagnoses of the header
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçete okunamadı."));
        return false;
    }
}

bool ReceteLogic::deleteHeader()
{
    if (refuseWhenLocked() || !treceteana.isOpen() || treceteana.currentRow() < 0)
        return false;
    // A header that was never saved is dropped without asking, and the children are read again for
    // whatever row is current now.
    if (treceteana.state() == db::Dataset::Insert) {
        treceteana.cancel();
        readChildren();
        return true;
    }
    if (!m_s.messages.confirm(QStringLiteral("Onay"),
                              QStringLiteral("Reçete, ilaçları ve tanılarıyla birlikte silinsin mi?")))
        return false;
    // The key is taken before the cancel below, since the delete statements need it.
    const QVariantHash key{{QStringLiteral("hastasira"), headerKey(H::HASTASIRA)},
                           {QStringLiteral("doktorno"), headerKey(H::DOKTORNO)},
                           {QStringLiteral("erecetesira"), headerKey(H::ERECETESIRA)}};
    try {
        if (treceteana.isEditing())
            treceteana.cancel();
        NoAutoCommit guard(treceteana);
        // Lines, diagnoses and the header are deleted together, and the guard keeps the header's
        // own delete from committing by itself.
        db::runAtomically(m_s.ses, [&] {
            db::Query::execute(m_s.ses, sql::kDeleteLinesOfHeader, key);
            db::Query::execute(m_s.ses, sql::kDeleteDiagnosesOfHeader, key);
            treceteana.remove();
        });
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçete silinemedi."));
        try {
            // After a failed delete the header list is read again from the database, and any error
            // from that reread is not shown.
            treceteana.reopen();
        } catch (const db::DbError&) {
        }
    }
    try {
        readChildren();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçete okunamadı."));
    }
    return true;
}

bool ReceteLogic::postLine()
{
    if (!trecete.isOpen() || !trecete.isEditing())
        return true;
    return runPost(trecete, QStringLiteral("İlaç satırı kaydedilemedi."));
}

bool ReceteLogic::deleteLine()
{
    if (refuseWhenLocked() || !trecete.isOpen() || trecete.currentRow() < 0)
        return false;
    if (trecete.state() == db::Dataset::Insert) {
        trecete.cancel();
        return true;
    }
    // The edit is cancelled before the key is read, so the key comes from the stored row.
    if (trecete.isEditing())
        trecete.cancel();
    const QVariantHash key{{QStringLiteral("hastasira"), trecete.value(L::HASTASIRA)},
                           {QStringLiteral("doktorno"), trecete.value(L::DOKTORNO)},
                           {QStringLiteral("erecetesira"), trecete.value(L::ERECETESIRA)}};
    try {
        NoAutoCommit guard(trecete);
        db::runAtomically(m_s.ses, [&] {
            trecete.remove();
            // The lines left keep their numbers; their texts are written again from their own values.
            QVector<std::pair<qint64, int>> left;
            db::Query q(m_s.ses, sql::kLinesToRewrite);
            for (auto it = key.begin(); it != key.end(); ++it)
                q.setParam(it.key(), it.value());
            q.exec();
            while (q.next())
                left.append({q.integer(0), int(q.integer(1))});
            // The reading query is closed before the rewrite statement runs in the same unit.
            q.close();
            db::Query rewrite(m_s.ses, sql::kRewriteLine);
            for (auto it = key.begin(); it != key.end(); ++it)
                rewrite.setParam(it.key(), it.value());
            for (const auto& [ilacsira, adet] : left) {
                rewrite.setParam(QStringLiteral("ilacsira"), ilacsira);
                // A negative stored ADET is written as zero boxes.
                rewrite.setParam(QStringLiteral("romagostrim"), romagostrim(std::max(adet, 0)));
                rewrite.setParam(QStringLiteral("sira"), numberwords::roman(ilacsira));
                rewrite.exec();
            }
        });
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlaç satırı silinemedi."));
    }
    try {
        // The lines are reread whether the delete worked or not, so the grid shows what is stored.
        trecete.reopen();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlaç satırları okunamadı."));
    }
    emit changed();
    return true;
}

bool ReceteLogic::postDiagnosis()
{
    if (!trecetetani.isOpen() || !trecetetani.isEditing())
        return true;
    return runPost(trecetetani, QStringLiteral("Tanı kaydedilemedi."));
}

bool ReceteLogic::deleteDiagnosis()
{
    if (refuseWhenLocked() || !trecetetani.isOpen() || trecetetani.currentRow() < 0)
        return false;
    try {
        // A diagnosis is a single row, so it is removed without a confirmation and without an
        // atomic unit.
        trecetetani.remove();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Tanı silinemedi."));
        return false;
    }
    return true;
}

void ReceteLogic::icdKodLeft(const QString& typed)
{
    // On a locked visit the typed code is ignored without a warning.
    if (m_visit.locked || !trecetetani.isOpen())
        return;
    try {
        const QString kod = typed.trimmed();
        // An empty code skips the lookup and clears the description. Otherwise ICDACIKLAMA takes
        // whatever the lookup returns.
        const QVariant aciklama =
            kod.isEmpty() ? QVariant() : db::Query::scalar(m_s.ses, sql::kIcdCode, {{QStringLiteral("icdkodno"), kod}});
        trecetetani.setValue(T::ICDKOD, kod);
        trecetetani.setValue(T::ICDACIKLAMA, aciklama);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("ICD kodu aranamadı."));
    }
}

bool ReceteLogic::pickDrug(const ChosenDrug& drug)
{
    if (refuseWhenLocked())
        return false;
    try {
        // The line's post saves the header first and takes its key.
        if (!trecete.isEditing())
            trecete.append();
        trecete.setValue(L::ILACAD, drug.ilacAdi);
        trecete.setValue(L::BARKOD, drug.ilacNo);
        trecete.setValue(L::ADET, 1);
        // The defaults are 1 box, use code 1 ("Ağızdan(Oral)"), period unit 3 ("Gün"), interval
        // "1" and note type 2 ("Tedavi Süresi").
        trecete.setValue(L::KULLANIMSEKLI, 1);
        trecete.setValue(L::PERIYOTBIRIM, 3);
        trecete.setValue(L::ARALIK, QStringLiteral("1"));
        trecete.setValue(L::ILACIKLAMATUR, 2);
        trecete.setValue(L::AKTIF, drug.aktif);
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlaç reçeteye eklenemedi."));
        return false;
    }
    return postLine();
}

bool ReceteLogic::pickDiagnosis(DiagnosisMode mode, const QString& icdKod, const QString& icdAciklama)
{
    // Diagnoses picked for any other mode are not taken by the prescription.
    if (mode != DiagnosisMode::Prescription || refuseWhenLocked())
        return false;
    try {
        if (!trecetetani.isEditing())
            trecetetani.append();
        trecetetani.setValue(T::ICDKOD, icdKod);
        trecetetani.setValue(T::ICDACIKLAMA, icdAciklama);
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Tanı reçeteye eklenemedi."));
        return false;
    }
    return postDiagnosis();
}

std::unique_ptr<ReceteReport> ReceteLogic::prepareReport()
{
    // Only a header that has a key can be printed, so a header that was never saved is refused.
    if (!treceteana.isOpen() || headerKey(H::ERECETESIRA).isNull()) {
        m_s.messages.warning(kUyari, QStringLiteral("Yazdırılacak kayıtlı bir reçete yok."));
        return nullptr;
    }
    try {
        // The print shows what is stored: the epikriz row as the database holds it.
        if (rereadEpikriz)
            rereadEpikriz();
        auto r = std::make_unique<ReceteReport>();
        const QVariantHash key{{QStringLiteral("hastasira"), headerKey(H::HASTASIRA)},
                               {QStringLiteral("doktorno"), headerKey(H::DOKTORNO)},
                               {QStringLiteral("erecetesira"), headerKey(H::ERECETESIRA)}};
        const QVariantHash visitKey{{QStringLiteral("hastasira"), headerKey(H::HASTASIRA)}};
        const QVariantHash doctorKey{{QStringLiteral("hastasira"), headerKey(H::HASTASIRA)},
                                     {QStringLiteral("doktorno"), headerKey(H::DOKTORNO)}};
        // The visit table is keyed by patient only, the epikriz and final diagnoses by patient and
        // doctor, and the lines by the full header key. The facility table takes no parameters.
        r->hastakimlik = tableOf(m_s.ses, sql::kPrintVisit, visitKey);
        r->kabulliste = tableOf(m_s.ses, sql::kPrintEpikriz, doctorKey);
        r->kesintanii = tableOf(m_s.ses, sql::kPrintFinalDiagnoses, doctorKey);
        r->recetee = tableOf(m_s.ses, sql::kPrintLines, key);
        r->firma = tableOf(m_s.ses, sql::kPrintFacility, {});
        // Each table is registered under the data source name the template uses, and the report
        // owns the tables.
        r->sources.add(QStringLiteral("hastakimlik"), r->hastakimlik.get());
        r->sources.add(QStringLiteral("kabulliste"), r->kabulliste.get());
        r->sources.add(QStringLiteral("kesintanii"), r->kesintanii.get());
        r->sources.add(QStringLiteral("recetee"), r->recetee.get());
        r->sources.add(QStringLiteral("firma"), r->firma.get());
        const QString dir = report::templateDirectory(
            os::workFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // The template comes from the template folder, the copy stored in the database, or the
        // default layout. Its message and detail are passed on for the caller to show.
        const report::LoadedTemplate t = report::loadTemplate(
            dir, report::kPrescriptionTemplateFile,
            report::readStoredTemplate(m_s.ses, report::templateColumn(report::kPrescriptionTemplateFile)),
            report::defaultPrescriptionLayout());
        r->layout = t.layout;
        r->templateMessage = t.message;
        r->templateDetail = t.detail;
        return r;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Reçete yazdırılamadı."));
        return nullptr;
    }
}

} // namespace clinical
