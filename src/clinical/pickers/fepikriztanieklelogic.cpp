#include "src/clinical/pickers/fepikriztanieklelogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"

namespace clinical {

namespace K = fields::ICDKOD;

FepikriztaniekleLogic::FepikriztaniekleLogic(core::Session& session, QObject* parent)
    : QueryPickerLogic(session,
                       {QStringLiteral("ticd"), QString::fromLatin1(sql::activeCodes), sql::activeCodesSearch(),
                        sql::activeCodesSearchNarrow(), QStringLiteral("ICD kodları okunamadı."),
                        QStringLiteral("ICD kodları aranamadı.")},
                       parent),
      ticd(list())
{}

void FepikriztaniekleLogic::open(DiagnosisMode mode)
{
    m_mode = mode;
    openList();
}

void FepikriztaniekleLogic::recallLastSearch()
{
    m_line.setText(m_lastSearch);
    emit searchLineChanged();
}

bool FepikriztaniekleLogic::choose(DiagnosisTarget& target)
{
    if (!hasCurrent())
        return false;
    // A choice made with an empty line (the list of an earlier search) keeps
    // the text that found it, so F2 still brings that search back.
    if (!m_line.text().isEmpty())
        m_lastSearch = m_line.text();
    clearLine();
    return target.pickDiagnosis(m_mode, ticd.value(K::ICDKODNO).toString(), ticd.value(K::ICDKODACIKLAMA).toString());
}

} // namespace clinical
