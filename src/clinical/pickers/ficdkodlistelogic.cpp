/*
 * Keeps the full ICD code list in ticd, reread on every showing, and writes back only the passive
 * flag, one row at a time, through the dataset's update statement.
 */
#include "src/clinical/pickers/ficdkodlistelogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace clinical {

FicdkodlisteLogic::FicdkodlisteLogic(core::Session& session, QObject* parent)
    : QObject(parent), ticd(session.ses), m_s(session)
{
    ticd.setObjectName(QStringLiteral("ticd"));
    ticd.setSelectSql(QString::fromLatin1(sql::codesByGroup));
    ticd.setUpdateSql(QString::fromLatin1(sql::codeUpdate));
}

// A read failure is shown to the user and not thrown on to the caller.
void FicdkodlisteLogic::formShow()
{
    try {
        ticd.close();
        ticd.open();
        ticd.fetchAll();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("ICD kod listesi okunamadı."));
    }
}

// Returns false without a message when the list is not open or the row cannot be reached; when the
// post fails, cancel() drops the edit so the row keeps its stored flag.
bool FicdkodlisteLogic::setPassive(int row, bool passive)
{
    if (!ticd.isOpen() || !ticd.moveTo(row))
        return false;
    try {
        ticd.setValue(fields::ICDKOD::PASIF, passive ? QStringLiteral("1") : QStringLiteral("0"));
        ticd.post();
    } catch (const db::DbError& e) {
        ticd.cancel();
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Pasif işareti kaydedilemedi."));
        return false;
    }
    return true;
}

} // namespace clinical
