#include "src/catalogues/fhizmetturgruplogic.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace catalogues {

FhizmetturgrupLogic::FhizmetturgrupLogic(core::Session& session, QObject* parent)
    : QObject(parent), thizmetturgrup(session.fveriler.thizmetturgrup), m_s(session)
{}

void FhizmetturgrupLogic::formShow()
{
    try {
        if (thizmetturgrup.isEditing())
            thizmetturgrup.cancel();
        thizmetturgrup.close();
        thizmetturgrup.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Hizmet tür grupları açılamadı."));
    }
}

bool FhizmetturgrupLogic::post() { return postRow(thizmetturgrup, m_s.messages, {}); }

} // namespace catalogues
