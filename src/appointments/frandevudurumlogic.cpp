/*
 * Manages the list of appointment statuses (the session's fveriler.trandevudurum) through add,
 * edit, save, cancel, delete and refresh actions. The constructor installs a beforePost hook that
 * draws the number of a new status from a generator and refuses numbers above kMaxStatus. After a
 * save or a delete, trandevudrm is reopened so that the planners see the current colours. A
 * database error rolls the transaction back with retaining and is shown to the user.
 */
#include "src/appointments/frandevudurumlogic.h"

#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/planner/appointmentrules.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace appointments {

namespace D = fields::RANDEVUDURUM;

namespace {
const QString kGenerator = QStringLiteral("RANDEVUDURUMNOSAY");
} // namespace

FrandevudurumLogic::FrandevudurumLogic(core::Session& session, QObject* parent) : QObject(parent), m_session(session)
{
    // The number is drawn here, before the post, so that one an appointment
    // cannot hold is refused before anything is written.
    list().beforePost = [this](db::Dataset& ds) {
        // Only inserted rows that have no number yet draw one; edits and rows already numbered
        // pass through unchanged.
        if (ds.state() != db::Dataset::Insert || !ds.value(D::DURUMNO).isNull())
            return;
        const qint64 next = db::nextGeneratorValue(ds.transaction(), kGenerator);
        if (next > kMaxStatus) {
            m_session.messages.warning(
                QStringLiteral("Uyarı"),
                QStringLiteral("En fazla %1 randevu durumu tanımlanabilir; yeni durum eklenemez. Kullanılmayan bir "
                               "durumu değiştirerek kullanabilirsiniz.")
                    .arg(kMaxStatus));
            // Abort stops the post before the row is written.
            throw db::Abort{};
        }
        ds.setValue(D::DURUMNO, next);
    };
}

db::Dataset& FrandevudurumLogic::list() const { return m_session.fveriler.trandevudurum; }

QString FrandevudurumLogic::colourText(const QVariant& stored)
{
    // A null or blank value shows as "Renk Seçilmemiş".
    QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    if (text.isEmpty())
        return QStringLiteral("Renk Seçilmemiş");
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Text that is not a number, or is negative, is shown as stored.
    if (!ok || n < 0)
        return text;
    // For example, a stored 255 becomes "FF", then "$0000FF".
    return QStringLiteral("$") + QString::number(n, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

void FrandevudurumLogic::reloadPlannerColours()
{
    db::Dataset& drm = m_session.fveriler.trandevudrm;
    try {
        drm.close();
        drm.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Randevu renkleri okunamadı."));
    }
}

void FrandevudurumLogic::ekle()
{
    try {
        if (!list().isOpen())
            list().open();
        // An edit in progress is saved first; if that save fails, no new row is appended.
        if (list().isEditing() && !kaydet())
            return;
        // Moving to the last row first places the new row at the end of the list.
        list().last();
        list().append();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_session.messages, e);
    }
}

void FrandevudurumLogic::sil()
{
    try {
        if (list().isOpen() && !list().isEmpty())
            list().remove();
        reloadPlannerColours();
    } catch (const db::DbError& e) {
        // rollbackRetaining keeps the transaction open, so the list stays usable after the
        // failure.
        list().transaction().rollbackRetaining();
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Durum silinemedi."));
    }
}

void FrandevudurumLogic::duzenle()
{
    if (list().isOpen() && !list().isEmpty())
        list().edit();
}

bool FrandevudurumLogic::kaydet()
{
    if (!list().isOpen() || !list().isEditing())
        return true;
    try {
        // When post returns false, the row stays in edit and the colours are not reloaded.
        if (!list().post())
            return false;
    } catch (const db::DbError& e) {
        list().transaction().rollbackRetaining();
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Durum kaydedilemedi."));
        return false;
    }
    reloadPlannerColours();
    return true;
}

void FrandevudurumLogic::vazgec()
{
    if (list().isOpen())
        list().cancel();
}

void FrandevudurumLogic::yenile()
{
    try {
        // Unsaved edits are discarded before the list is reread.
        vazgec();
        list().close();
        list().open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Durumlar okunamadı."));
    }
}

void FrandevudurumLogic::setColour(const QColor& c)
{
    if (!list().isOpen() || list().currentRow() < 0)
        return;
    // An invalid colour clears the stored value; a valid one is stored as number text by
    // colourToNumberText.
    list().setValue(D::DURUMRENK, c.isValid() ? planner::rules::colourToNumberText(c) : QString());
}

} // namespace appointments
