/*
 * Keeps the appointment rows in thastalar and checks edits and deletes optimistically. beforePost
 * for an edit and beforeDelete call checkUnchanged, which reads the stored row by planner key
 * through lockRow in thastalar's transaction. It throws Changed when that row is gone or any
 * compared column differs from what was loaded. save and remove catch Changed, roll back while
 * keeping the transaction open, warn the user and return Conflict; other errors yield Failed. A
 * save whose row was deleted elsewhere is inserted again from the typed values. rowOfKey and
 * fetchThrough fetch further rows on demand, so keys and times beyond the fetched rows are still
 * reached.
 */
#include "src/appointments/appointmentlist.h"

#include "fields.h"
#include "src/appointments/appointmentsql.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace appointments {

namespace R = fields::RANDEVU;

CopyBuffer& copyBuffer()
{
    // A function-local static: one buffer, made on first use and shared by every caller for the
    // whole run.
    static CopyBuffer buffer;
    return buffer;
}

namespace {
const QString kCaption = QStringLiteral("Uyarı");

// The stored columns compared before a write (every one a write sets).
const QStringList& comparedColumns()
{
    // These are also the columns reinsertCurrent copies from the current row into the new insert.
    static const QStringList cols = {R::RANDEVUSIRA,    R::GAD,      R::GERCEKLESTI, R::RANALAN, R::RANVERTAR, R::RNOT,
                                     R::KURUMGRUPNO,    R::DOKTORNO, R::SERVISNO,    R::SOYAD,   R::AD,        R::TARIH,
                                     R::RANDEVUALISTAR, R::SAAT,     R::EVTEL,       R::CEPTEL};
    return cols;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls match and a null never matches a value; otherwise values match when equal as
    // variants or as text, so 5 and "5" count as unchanged.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

// Keeps only the time of day: a value at 09:05 on any day gives "09:05".
QString timeText(const QVariant& v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm")); }
} // namespace

AppointmentList::AppointmentList(core::Session& session, QObject* parent)
    : QObject(parent), thastalar(session.ses, this), m_session(session)
{
    thastalar.setObjectName(QStringLiteral("thastalar"));
    // Each post and delete commits at once.
    thastalar.setAutoCommit(true);
    thastalar.setInsertSql(sql::insertRow());
    thastalar.setUpdateSql(sql::updateRow());
    thastalar.setDeleteSql(sql::deleteRow());
    thastalar.setRefreshSql(sql::refreshRow());
    thastalar.beforePost = [this](db::Dataset& ds) {
        planner::PlannerBinding::beforeSave(ds);
        // Only edits are checked, against oldValue, the row as it was loaded; a new row has no
        // stored version to compare with.
        if (ds.state() == db::Dataset::Edit)
            checkUnchanged(ds.oldValue(R::PLANNERKEY).toString(), [&ds](const QString& f) { return ds.oldValue(f); });
    };
    thastalar.beforeDelete = [this](db::Dataset& ds) {
        checkUnchanged(ds.value(R::PLANNERKEY).toString(), [&ds](const QString& f) { return ds.value(f); });
    };
}

void AppointmentList::open(const QString& select, const QVariantHash& params)
{
    // The old result is closed before the new select and its parameters are set.
    thastalar.close();
    thastalar.setSelectSql(select);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        thastalar.setParam(it.key(), it.value());
    thastalar.open();
}

void AppointmentList::fetchThrough(const QDateTime& limit)
{
    const int col = thastalar.fieldIndex(R::TARIH);
    while (thastalar.canFetchMore()) {
        const int n = thastalar.rowCount();
        // The rows are ordered by their end, so once the last fetched row ends after limit nothing
        // further can end earlier.
        if (n > 0 && thastalar.valueAt(n - 1, col).toDateTime() > limit)
            return;
        // A fetch that brings no rows ends the loop even while canFetchMore stays true.
        if (thastalar.fetchMore() == 0)
            return;
    }
}

int AppointmentList::rowOfKey(const QString& key)
{
    // An empty key never matches: -1 without fetching.
    if (!thastalar.isOpen() || key.isEmpty())
        return -1;
    const int col = thastalar.fieldIndex(R::PLANNERKEY);
    for (int row = 0;; ++row) {
        // Once row passes the fetched rows, one more batch is fetched; -1 when nothing more can be
        // fetched or a fetch brings none.
        if (row >= thastalar.rowCount() && (!thastalar.canFetchMore() || thastalar.fetchMore() == 0))
            return -1;
        if (thastalar.valueAt(row, col).toString() == key)
            return row;
    }
}

bool AppointmentList::locate(const QString& key)
{
    const int row = rowOfKey(key);
    // The result of moveTo decides, so a found row that cannot be made current still gives false.
    return row >= 0 && thastalar.moveTo(row);
}

void AppointmentList::checkUnchanged(const QString& key, const std::function<QVariant(const QString&)>& loaded)
{
    // Runs in thastalar's own transaction, so what lockRow locks stays with the write that follows
    // until it commits or rolls back.
    db::Query q(thastalar.transaction(), sql::lockRow());
    q.setParam(QStringLiteral("plannerkey"), key);
    q.exec();
    // No stored row means it was deleted elsewhere; the first differing column throws the
    // non-deleted Changed.
    if (!q.next())
        throw Changed{true};
    for (const QString& col : comparedColumns()) {
        if (!sameValue(q.value(col), loaded(col)))
            throw Changed{false};
    }
}

QString AppointmentList::describeCurrent() const
{
    // Trimmed so a missing first or last name leaves no stray space; the text is the start's date
    // and time, an en dash, the end time, then the name.
    const QString name = (value(R::GAD).toString() + QLatin1Char(' ') + value(R::SOYAD).toString()).trimmed();
    QString text = value(R::RANDEVUALISTAR).toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                   + QStringLiteral("–") + timeText(value(R::TARIH));
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    return text;
}

void AppointmentList::showFailure(const std::exception& e, const QString& action)
{
    // A DbError gets the database failure display; any other exception shows its what() text
    // decoded from the local 8-bit encoding.
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        ui::showDatabaseFailure(m_session.messages, *dbe, action);
    else
        m_session.messages.failure(action, QString::fromLocal8Bit(e.what()));
}

QString AppointmentList::create(const planner::PlannerBlock& block, const planner::PlannerBinding& binding,
                                const planner::RowStamp& stamp)
{
    // The key exists before append, so it is set on the row before blockToRow fills the rest.
    QString key = planner::rules::newPlannerKey();
    try {
        thastalar.append();
        thastalar.setValue(R::PLANNERKEY, key);
        binding.blockToRow(thastalar, block, stamp);
        thastalar.post();
        return key;
    } catch (const std::exception& e) {
        // Any failure cancels the unposted row and rolls back while keeping the transaction open;
        // the empty key returned tells the caller.
        thastalar.cancel();
        thastalar.transaction().rollbackRetaining();
        showFailure(e, QStringLiteral("Randevu kaydedilemedi."));
        return {};
    }
}

void AppointmentList::reinsertCurrent()
{
    QVariantHash params;
    for (const QString& col : comparedColumns())
        params.insert(col, thastalar.value(col));
    // The key comes from oldValue, so the appointment comes back under the key it was loaded with,
    // and AD is rebuilt from GAD through displayName.
    params.insert(R::PLANNERKEY, thastalar.oldValue(R::PLANNERKEY));
    params.insert(R::AD, planner::rules::displayName(thastalar.value(R::GAD).toString()));
    db::Query::execute(thastalar.transaction(), sql::insertRow(), params);
    // Committed at once, keeping the transaction open for the dataset.
    thastalar.transaction().commitRetaining();
}

WriteResult AppointmentList::save()
{
    // Nothing pending counts as written.
    if (!thastalar.isOpen() || !thastalar.isEditing())
        return WriteResult::Done;
    try {
        thastalar.post();
        return WriteResult::Done;
    } catch (const Changed& c) {
        // Rolling back first undoes what the check and the failed post did in the transaction.
        thastalar.transaction().rollbackRetaining();
        // Read before cancel, which would replace the typed values the message has to show.
        const QString mine = describeCurrent();
        if (!c.deleted) {
            thastalar.cancel();
            m_session.messages.warning(
                kCaption, QStringLiteral("Bu randevu siz açtıktan sonra başka bir bilgisayarda değiştirilmiş; üzerine "
                                         "yazılmadı. Randevular yeniden yüklenecek; değişikliğinizi tekrar giriniz.\n"
                                         "Girdiğiniz: %1")
                              .arg(mine));
            return WriteResult::Conflict;
        }
        // Deleted elsewhere while this workstation was changing it: what was typed here
        // is kept as the appointment again rather than lost.
        try {
            reinsertCurrent();
        } catch (const std::exception& e) {
            // If the reinsert fails as well, its work is rolled back and the edit dropped; the
            // result is still Conflict because the row was deleted elsewhere.
            thastalar.transaction().rollbackRetaining();
            thastalar.cancel();
            showFailure(e, QStringLiteral("Randevu kaydedilemedi."));
            return WriteResult::Conflict;
        }
        // The stored row is now the reinserted one; Conflict makes the caller reload the list so
        // the dataset shows it.
        thastalar.cancel();
        m_session.messages.warning(kCaption,
                                   QStringLiteral("Bu randevu siz açtıktan sonra başka bir bilgisayarda silinmiş. "
                                                  "Girdiğiniz bilgilerle yeniden kaydedildi: %1")
                                       .arg(mine));
        return WriteResult::Conflict;
    } catch (const std::exception& e) {
        // Unlike the Conflict paths, cancel is not called here.
        thastalar.transaction().rollbackRetaining();
        showFailure(e, QStringLiteral("Randevu kaydedilemedi."));
        return WriteResult::Failed;
    }
}

WriteResult AppointmentList::remove(const QString& key)
{
    // A key not in the list, an empty one included, deletes nothing and counts as Done.
    if (!locate(key))
        return WriteResult::Done;
    try {
        thastalar.remove();
        return WriteResult::Done;
    } catch (const Changed& c) {
        thastalar.transaction().rollbackRetaining();
        // Both cases are Conflict; in the changed case the row stays stored.
        if (c.deleted) {
            m_session.messages.warning(kCaption, QStringLiteral("Bu randevu başka bir bilgisayarda zaten silinmiş. "
                                                                "Randevular yeniden yüklenecek."));
        } else {
            m_session.messages.warning(kCaption,
                                       QStringLiteral("Bu randevu siz açtıktan sonra başka bir bilgisayarda "
                                                      "değiştirilmiş; silinmedi. Randevular yeniden yüklenecek."));
        }
        return WriteResult::Conflict;
    } catch (const std::exception& e) {
        thastalar.transaction().rollbackRetaining();
        showFailure(e, QStringLiteral("Randevu silinemedi."));
        return WriteResult::Failed;
    }
}

QString AppointmentList::overlapWarning()
{
    const QDateTime bas = value(R::RANDEVUALISTAR).toDateTime();
    const QDateTime bit = value(R::TARIH).toDateTime();
    // No warning without both times and a doctor.
    if (!bas.isValid() || !bit.isValid() || value(R::DOKTORNO).isNull())
        return {};
    try {
        db::Query q(thastalar.transaction(), sql::overlapSelect());
        q.setParam(QStringLiteral("doktorno"), value(R::DOKTORNO));
        q.setParam(QStringLiteral("plannerkey"), value(R::PLANNERKEY));
        q.setParam(QStringLiteral("bas"), bas);
        // The end passed is at least a minute after the start, so an appointment from 09:00 to
        // 09:00 is checked from 09:00 to 09:01.
        q.setParam(QStringLiteral("bit"), std::max(bit, bas.addSecs(60)));
        // sinir is one day after the later of the two times.
        q.setParam(QStringLiteral("sinir"), std::max(bit, bas).addDays(1));
        q.exec();
        if (!q.next())
            return {};
        // Only the first row found is named: columns 0 and 1 give the name and columns 2 and 3 the
        // two times, and a row without a name shows "(isimsiz)".
        const QString name = (q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()).trimmed();
        return QStringLiteral("Dikkat: doktorun bu saatte başka bir randevusu var: %1–%2 %3")
            .arg(timeText(q.value(2)), timeText(q.value(3)), name.isEmpty() ? QStringLiteral("(isimsiz)") : name)
            .trimmed();
    } catch (const db::DbError&) {
        return {}; // only a warning: a failed look-up must not stop the dialog
    }
}

} // namespace appointments
