/*
 * Drug picker built on QueryPickerLogic: the shared dataset holds the drug list and its last
 * search, and choose() copies three columns of the current row into a ChosenDrug for the caller's
 * target.
 */
#include "src/clinical/pickers/filacseclogic.h"
#include "src/clinical/pickers/pickersql.h"
#include "fields.h"

namespace clinical {

namespace L = fields::ILACLISTE;

FilacsecLogic::FilacsecLogic(core::Session& session, QObject* parent)
    : QueryPickerLogic(session,
                       {QStringLiteral("ttumilaclar"), QString::fromLatin1(sql::drugs), sql::drugsSearch(),
                        sql::drugsSearchNarrow(), QStringLiteral("İlaç listesi okunamadı."),
                        QStringLiteral("İlaç listesi aranamadı.")},
                       parent),
      ttumilaclar(list())
{}

void FilacsecLogic::open(int mode)
{
    m_mode = mode;
    openList();
}

// " 2 " and "1" count as active; "0", "" and "E" do not, because either the conversion fails or
// the value is not above 0.
bool FilacsecLogic::isActive(const QVariant& aktif)
{
    bool ok = false;
    const double value = aktif.toString().trimmed().toDouble(&ok);
    return ok && value > 0;
}

bool FilacsecLogic::choose(DrugTarget& target)
{
    // The line is cleared before the current-row check, so even a failed choice empties the search
    // line.
    clearLine();
    if (!hasCurrent())
        return false;
    ChosenDrug drug;
    drug.ilacNo = ttumilaclar.value(L::ILACNO).toString();
    drug.ilacAdi = ttumilaclar.value(L::ILACADI).toString();
    drug.aktif = ttumilaclar.value(L::AKTIF).toString();
    return target.pickDrug(drug);
}

} // namespace clinical
