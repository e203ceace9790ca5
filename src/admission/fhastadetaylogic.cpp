/*
 * Runs the patient card. thasta holds one LHASTA row for editing, and tkurum lists institutions.
 * The opener calls requestPatient; activated then uses up the request, refreshes tkurum and loads
 * the row, reopening the shared district list for the row's province. Leaving the identity or
 * birth date fields shows a warning at most once per value through LeaveWarnings. kaydet posts
 * only when a field really differs, and the guard on thasta turns a row changed elsewhere into
 * core::ChangedElsewhere.
 */
#include "src/admission/fhastadetaylogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/admissionsql.h"
#include "src/core/changestamp.h"
#include "src/core/patientchecks.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

FhastadetayLogic::FhastadetayLogic(core::Session& session, QObject* parent)
    : QObject(parent), thasta(session.ses), tkurum(session.ses), m_s(session)
{
    thasta.setObjectName(QStringLiteral("thasta"));
    thasta.setSelectSql(QStringLiteral("select * from lhasta where hastano=:hastano"));
    thasta.setInsertSql(sql::patientInsert());
    thasta.setUpdateSql(sql::patientUpdate());
    thasta.setDeleteSql(QStringLiteral("delete from LHASTA where HASTANO = :OLD_HASTANO"));
    // With this guard, thasta.post() can throw core::ChangedElsewhere when the row with this
    // HASTANO changed since it was read. kaydet catches it.
    core::guardDataset(thasta, fields::LHASTA::kTable, {fields::LHASTA::HASTANO});
    tkurum.setObjectName(QStringLiteral("tkurum"));
    tkurum.setSelectSql(QStringLiteral("select kurumno, kurumadi from tkurum order by kurumadi"));
}

void FhastadetayLogic::openDistricts(const QVariant& ilkod)
{
    db::Dataset& tilce = m_s.fveriler.tilce;
    tilce.close();
    tilce.setParam(QStringLiteral("ilkod"), ilkod);
    tilce.open();
}

void FhastadetayLogic::activated()
{
    // Without a pending request, activation leaves the card alone. Returning to the card therefore
    // does not reload it and drop what was typed.
    if (!m_request)
        return;
    const qint64 hastano = *m_request;
    // The request is cleared before anything is opened, so it is used up even when tkurum fails to
    // open and nothing is loaded.
    m_request.reset();
    try {
        if (!tkurum.isOpen())
            tkurum.open();
        else
            tkurum.reopen();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
        return;
    }
    load(hastano);
}

void FhastadetayLogic::load(qint64 hastano)
{
    // Forgets which values were already warned about, so the newly loaded patient is warned about
    // afresh.
    m_leaveWarnings.reset();
    try {
        // Changes left unsaved on the last patient are dropped here.
        if (thasta.isEditing())
            thasta.cancel();
        thasta.close();
        thasta.setParam(QStringLiteral("hastano"), hastano);
        thasta.open();
        // When no patient has this number, the district list is reopened for a null province.
        openDistricts(thasta.isEmpty() ? QVariant() : thasta.value(fields::LHASTA::HIL));
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

void FhastadetayLogic::tcLeft()
{
    // No row, or a closed dataset, means there is nothing to check.
    if (!thasta.isOpen() || thasta.currentRow() < 0)
        return;
    const QString tc = thasta.value(fields::LHASTA::HTCKIMLIK).toString();
    m_leaveWarnings.check(m_s.messages, fields::LHASTA::HTCKIMLIK, tc, core::tcKimlikWarning(tc));
}

void FhastadetayLogic::birthDateLeft()
{
    if (!thasta.isOpen() || thasta.currentRow() < 0)
        return;
    const QDate birth = thasta.value(fields::LHASTA::HDOGTAR).toDate();
    m_leaveWarnings.check(m_s.messages, fields::LHASTA::HDOGTAR, birth.toString(Qt::ISODate),
                          core::birthDateWarning(birth, QDate::currentDate()));
}

void FhastadetayLogic::ilChosen()
{
    if (!thasta.isOpen() || thasta.currentRow() < 0)
        return;
    try {
        openDistricts(thasta.value(fields::LHASTA::HIL));
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

bool FhastadetayLogic::isModified() const
{
    // Only the Edit state counts. A browsing row, or one in any other state, reports unchanged,
    // and kaydet then returns NothingChanged.
    if (thasta.state() != db::Dataset::Edit)
        return false;
    for (int c = 0; c < thasta.fieldCount(); ++c) {
        const QString name = thasta.field(c).name;
        // Compares every field with the value it had when read; the first difference ends the scan
        // with true.
        if (thasta.value(name) != thasta.oldValue(name))
            return true;
    }
    return false;
}

FhastadetayLogic::SaveResult FhastadetayLogic::kaydet()
{
    if (!isModified())
        return SaveResult::NothingChanged;
    if (!m_s.messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Kaydetmek istiyormusunuz")))
        return SaveResult::Cancelled;
    try {
        thasta.post();
        return SaveResult::Saved;
    } catch (const core::ChangedElsewhere& changed) {
        // The row lock taken for the comparison goes with the undo.
        m_s.ses.rollbackRetaining();
        if (!m_s.messages.confirm(QStringLiteral("Kayıt Değişmiş"), changed.question(QStringLiteral("Bu hasta kartı")),
                                  ui::MessageIcon::Warning))
            return SaveResult::Cancelled; // what was typed stays on the card
        // Reloads by the number the row was read with (oldValue), and reports Failed so that the
        // card stays open on the fresh data.
        load(thasta.oldValue(fields::LHASTA::HASTANO).toLongLong());
        return SaveResult::Failed;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
        return SaveResult::Failed;
    }
}

} // namespace admission
