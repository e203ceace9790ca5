#include "src/clinical/pickers/filacseclogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"

namespace clinical {

namespace L = fields::ILACLISTE;

namespace {
// A screenful and a little more: the first rows of a search arrive at once.
constexpr int kFetchBlock = 40;
} // namespace

FilacsecLogic::FilacsecLogic(core::Session& session, QObject* parent)
    : QObject(parent), ttumilaclar(session.ses), m_s(session), m_query(sql::drugsSearch(), sql::drugsSearchNarrow())
{
    ttumilaclar.setObjectName(QStringLiteral("ttumilaclar"));
    ttumilaclar.setSelectSql(QString::fromLatin1(sql::drugs));
    ttumilaclar.setFetchBlock(kFetchBlock);
}

void FilacsecLogic::open(int mode)
{
    m_mode = mode;
    if (ttumilaclar.isOpen())
        return;
    try {
        ttumilaclar.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlaç listesi okunamadı."));
    }
}

void FilacsecLogic::formShow()
{
    m_line.clear();
    emit searchLineChanged();
}

void FilacsecLogic::applySearch()
{
    try {
        m_query.apply(ttumilaclar, m_line.text());
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("İlaç listesi aranamadı."));
    }
    emit searchLineChanged();
}

bool FilacsecLogic::isActive(const QVariant& aktif)
{
    bool ok = false;
    const double value = aktif.toString().trimmed().toDouble(&ok);
    return ok && value > 0;
}

bool FilacsecLogic::choose(DrugTarget& target)
{
    m_line.clear();
    emit searchLineChanged();
    if (!ttumilaclar.isOpen() || ttumilaclar.isEmpty() || ttumilaclar.currentRow() < 0)
        return false;
    ChosenDrug drug;
    drug.ilacNo = ttumilaclar.value(L::ILACNO).toString();
    drug.ilacAdi = ttumilaclar.value(L::ILACADI).toString();
    drug.aktif = ttumilaclar.value(L::AKTIF).toString();
    return target.pickDrug(drug);
}

} // namespace clinical
