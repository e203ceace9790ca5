/*
 * Drives the facility screen over the single FIRMA row. formShow reloads it and opens it for
 * editing, appending a row when the table is empty; kaydet posts it after the administrator check;
 * vazgec and formClose drop unsaved edits. Database failures are shown through the session's
 * messages instead of being passed on.
 */
#include "src/core/ffirmalogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/core/firmasql.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace core {

FfirmaLogic::FfirmaLogic(Session& session, QObject* parent) : QObject(parent), tfirma(session.ses), m_s(session)
{
    tfirma.setObjectName(QStringLiteral("tfirma"));
    setupFirmaDataset(tfirma);
}

void FfirmaLogic::formShow()
{
    try {
        tfirma.close();
        tfirma.open();
        if (tfirma.isEmpty())
            tfirma.append();
        else
            tfirma.edit();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

bool FfirmaLogic::kaydet()
{
    if (!tfirma.isEditing() || !m_s.checkAdministrator())
        return false;
    try {
        // FIRMANO is always forced to 1, so the row appended on an empty table and an edited
        // existing row both end up as number 1.
        tfirma.setValue(fields::FIRMA::FIRMANO, 1);
        tfirma.post();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
        return false;
    }
    m_s.messages.plain(QStringLiteral("Kayıt Yapıldı"));
    return true;
}

void FfirmaLogic::vazgec()
{
    if (tfirma.isEditing())
        tfirma.cancel();
}

void FfirmaLogic::formClose()
{
    if (tfirma.isEditing())
        tfirma.cancel();
}

} // namespace core
