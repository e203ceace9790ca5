#include "src/clinical/pickers/fepikriztanieklelogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace clinical {

namespace K = fields::ICDKOD;

namespace {
// A screenful and a little more: the first rows of a search arrive at once.
constexpr int kFetchBlock = 40;
} // namespace

FepikriztaniekleLogic::FepikriztaniekleLogic(core::Session& session, QObject* parent)
    : QObject(parent), ticd(session.ses), m_s(session),
      m_query(sql::activeCodesSearch(), sql::activeCodesSearchNarrow())
{
    ticd.setObjectName(QStringLiteral("ticd"));
    ticd.setSelectSql(QString::fromLatin1(sql::activeCodes));
    ticd.setFetchBlock(kFetchBlock);
}

void FepikriztaniekleLogic::open(DiagnosisMode mode)
{
    m_mode = mode;
    if (ticd.isOpen())
        return;
    try {
        ticd.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("ICD kodları okunamadı."));
    }
}

void FepikriztaniekleLogic::formShow()
{
    m_line.clear();
    emit searchLineChanged();
}

void FepikriztaniekleLogic::applySearch()
{
    try {
        m_query.apply(ticd, m_line.text());
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("ICD kodları aranamadı."));
    }
    emit searchLineChanged();
}

void FepikriztaniekleLogic::recallLastSearch()
{
    m_line.setText(m_lastSearch);
    emit searchLineChanged();
}

bool FepikriztaniekleLogic::choose(DiagnosisTarget& target)
{
    if (!ticd.isOpen() || ticd.isEmpty() || ticd.currentRow() < 0)
        return false;
    // A choice made with an empty line (the list of an earlier search) keeps
    // the text that found it, so F2 still brings that search back.
    if (!m_line.text().isEmpty())
        m_lastSearch = m_line.text();
    m_line.clear();
    emit searchLineChanged();
    return target.pickDiagnosis(m_mode, ticd.value(K::ICDKODNO).toString(), ticd.value(K::ICDKODACIKLAMA).toString());
}

} // namespace clinical
