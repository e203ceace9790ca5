/*
 * Reopens the shared list each time the screen is shown and saves its current row.
 */
#include "src/catalogues/sharedlistlogic.h"
#include "src/catalogues/cataloguedb.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace catalogues {

SharedListLogic::SharedListLogic(core::Session& session, db::Dataset& list, QString openFailure, QObject* parent)
    : QObject(parent), m_s(session), m_list(list), m_openFailure(std::move(openFailure))
{}

void SharedListLogic::formShow()
{
    try {
        // A row still being edited is cancelled before the close, so the reopen shows only what
        // the database holds.
        if (m_list.isEditing())
            m_list.cancel();
        m_list.close();
        m_list.open();
    } catch (const db::DbError& e) {
        // A database error while reopening is shown with the screen's own message and goes no
        // further.
        ui::showDatabaseFailure(m_s.messages, e, m_openFailure);
    }
}

// post returns postRow's result, so the grid learns whether the row was saved.
bool SharedListLogic::post() { return postRow(m_list, m_s.messages, {}); }

} // namespace catalogues
