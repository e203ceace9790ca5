/*
 * Base for the query-form pickers: one dataset per picker, opened once and fetched in blocks, a
 * search line, and a TypeAheadQuery that reruns the statement with the line bound. Database
 * failures are shown with the picker's own messages and are not thrown on.
 */
#include "src/clinical/pickers/querypickerlogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace clinical {

namespace {
// A screenful and a little more: the first rows of a search arrive at once.
constexpr int kFetchBlock = 40;
} // namespace

QueryPickerLogic::QueryPickerLogic(core::Session& session, const Setup& setup, QObject* parent)
    : QObject(parent), m_s(session), m_list(session.ses), m_query(setup.wideSearch, setup.narrowSearch),
      m_readFailure(setup.readFailure), m_searchFailure(setup.searchFailure)
{
    m_list.setObjectName(setup.name);
    m_list.setSelectSql(setup.select);
    m_list.setFetchBlock(kFetchBlock);
}

void QueryPickerLogic::openList()
{
    // An open list keeps the rows of its last search, and only a list that is not open is read
    // again.
    if (m_list.isOpen())
        return;
    try {
        m_list.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, m_readFailure);
    }
}

void QueryPickerLogic::applySearch()
{
    try {
        m_query.apply(m_list, m_line.text());
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, m_searchFailure);
    }
    // Emitted even after a failure, so the screen redraws the search line either way.
    emit searchLineChanged();
}

void QueryPickerLogic::clearLine()
{
    m_line.clear();
    emit searchLineChanged();
}

} // namespace clinical
