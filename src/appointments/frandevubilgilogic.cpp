/*
 * Edits one appointment, found by its key, in the current row of a PlannerBook's list. Each reader
 * and setter relies on isCurrent, which locates the key again if the dataset has moved, and the
 * edits go straight into the list's dataset. kaydet, kapat and closing save through list.save and
 * pass the result to afterWrite; iptal removes the appointment, and closing the dialog removes it
 * too when it is left without names. The double-booking warning is recomputed on start and after
 * every time change.
 */
#include "src/appointments/frandevubilgilogic.h"

#include "fields.h"
#include "src/appointments/frandevudurumlogic.h"
#include "src/core/session.h"
#include "src/platform/ui/messageservice.h"

namespace appointments {

namespace R = fields::RANDEVU;
namespace D = fields::RANDEVUDURUM;

namespace {
// These are the lengths at which setText cuts the note and any other field.
constexpr int kNameLength = 30;
constexpr int kNoteLength = 1000;
} // namespace

FrandevubilgiLogic::FrandevubilgiLogic(core::Session& session, PlannerBook& book, QObject* parent)
    : QObject(parent), m_session(session), m_book(book)
{}

bool FrandevubilgiLogic::start(const QString& key)
{
    m_key = key;
    m_warning.clear();
    // The warning is cleared before the lookup, so a failed start leaves no stale warning.
    if (!m_book.list.locate(key))
        return false;
    updateWarning();
    return true;
}

bool FrandevubilgiLogic::isCurrent()
{
    db::Dataset& ds = m_book.list.thastalar;
    // The cheap check on the current row avoids a search; only when it fails is the key located
    // again.
    if (ds.isOpen() && ds.currentRow() >= 0 && ds.value(R::PLANNERKEY).toString() == m_key)
        return true;
    return m_book.list.locate(m_key);
}

QDate FrandevubilgiLogic::tarih() const { return m_book.list.value(R::RANDEVUALISTAR).toDateTime().date(); }
QTime FrandevubilgiLogic::baslangic() const { return m_book.list.value(R::RANDEVUALISTAR).toDateTime().time(); }
// The date comes from the start (RANDEVUALISTAR), while the end time comes from TARIH.
QTime FrandevubilgiLogic::bitis() const { return m_book.list.value(R::TARIH).toDateTime().time(); }
QString FrandevubilgiLogic::text(const QString& field) const { return m_book.list.value(field).toString(); }
QString FrandevubilgiLogic::ranAlan() const { return m_book.list.value(R::RANALAN).toString(); }
QDate FrandevubilgiLogic::ranVerilis() const { return m_book.list.value(R::RANVERTAR).toDate(); }
QString FrandevubilgiLogic::durum() const { return m_book.list.value(R::GERCEKLESTI).toString().trimmed(); }

void FrandevubilgiLogic::setTime(const QString& field, const QTime& t)
{
    if (!isCurrent() || !t.isValid())
        return;
    const QDateTime old = m_book.list.value(field).toDateTime();
    // The field keeps its own date, or takes the start's date when it is null, so a time change
    // never moves the appointment to another day.
    const QDate date = old.isValid() ? old.date() : tarih();
    // Seconds are dropped, so stored times always fall on whole minutes.
    m_book.list.setValue(field, QDateTime(date, QTime(t.hour(), t.minute())));
    updateWarning();
    emit changed();
}

void FrandevubilgiLogic::stepField(const QString& field, int direction)
{
    const QTime t = m_book.list.value(field).toDateTime().time();
    // For example, with 15-minute cells and a direction of -1, the shift is -900 s and 10:00
    // becomes 09:45. QTime wraps at midnight, so 23:45 + 1 gives 00:00 on the same date.
    if (t.isValid())
        setTime(field, t.addSecs(qint64(direction) * m_book.cellMinutes() * 60));
}

void FrandevubilgiLogic::stepStart(int direction) { stepField(R::RANDEVUALISTAR, direction); }
void FrandevubilgiLogic::stepEnd(int direction) { stepField(R::TARIH, direction); }
void FrandevubilgiLogic::setStart(const QTime& t) { setTime(R::RANDEVUALISTAR, t); }
void FrandevubilgiLogic::setEnd(const QTime& t) { setTime(R::TARIH, t); }

void FrandevubilgiLogic::setText(const QString& field, const QString& value)
{
    if (!isCurrent())
        return;
    // Every field other than RNOT is cut at the name length of 30.
    const int limit = field == R::RNOT ? kNoteLength : kNameLength;
    m_book.list.setValue(field, value.left(limit));
}

void FrandevubilgiLogic::setDurum(const QString& number)
{
    // The number is stored as the text the chooser gives.
    if (isCurrent())
        m_book.list.setValue(R::GERCEKLESTI, number);
}

QVector<StatusChoice> FrandevubilgiLogic::statuses() const
{
    QVector<StatusChoice> out;
    db::Dataset& ds = m_book.trandevudurum;
    if (!ds.isOpen())
        return out;
    ds.fetchAll();
    const int no = ds.fieldIndex(D::DURUMNO), name = ds.fieldIndex(D::DURUMADI);
    for (int row = 0; row < ds.rowCount(); ++row) {
        const int n = ds.valueAt(row, no).toInt();
        // Rows numbered outside 1..kMaxStatus are left out of the chooser.
        if (n >= 1 && n <= FrandevudurumLogic::kMaxStatus)
            out.push_back({QString::number(n), ds.valueAt(row, name).toString()});
    }
    return out;
}

void FrandevubilgiLogic::updateWarning() { m_warning = m_book.list.overlapWarning(); }

bool FrandevubilgiLogic::namesEmpty() const
{
    // The check holds only when both names are blank; one name is enough to keep the appointment.
    return text(R::GAD).trimmed().isEmpty() && text(R::SOYAD).trimmed().isEmpty();
}

bool FrandevubilgiLogic::kaydet()
{
    // When the row is no longer in the list, nothing is saved and the dialog may close.
    if (!isCurrent())
        return true;
    const WriteResult r = m_book.list.save();
    m_book.afterWrite(r, m_key);
    return r != WriteResult::Failed;
}

bool FrandevubilgiLogic::iptal()
{
    if (!m_session.messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Silmek istediğinizden eminmisiniz?")))
        return false;
    // Pending edits are discarded before the removal by key.
    if (isCurrent())
        m_book.list.thastalar.cancel();
    return m_book.remove(m_key) != WriteResult::Failed;
}

bool FrandevubilgiLogic::kapat()
{
    if (!isCurrent())
        return true;
    // Unlike closing(), kapat also needs an empty note before it deletes.
    if (namesEmpty() && text(R::RNOT).trimmed().isEmpty()) {
        m_book.list.thastalar.cancel();
        return m_book.remove(m_key) != WriteResult::Failed;
    }
    // What was typed is kept: a closed dialog loses nothing.
    const WriteResult r = m_book.list.save();
    m_book.afterWrite(r, m_key);
    return r != WriteResult::Failed;
}

void FrandevubilgiLogic::closing()
{
    if (!isCurrent())
        return;
    if (namesEmpty()) {
        m_book.list.thastalar.cancel();
        // Cancelling may bring back stored names, so the check is made again, and the row is
        // removed only if it is still nameless.
        if (isCurrent() && namesEmpty())
            m_book.remove(m_key);
        return;
    }
    // A save happens only when there are unposted edits.
    if (m_book.list.thastalar.isEditing()) {
        const WriteResult r = m_book.list.save();
        m_book.afterWrite(r, m_key);
    }
}

} // namespace appointments
