/*
 * Builds the clinics screen: one grid over the logic's clinic dataset with five editable columns.
 * Saving, deleting and reloading go to the logic.
 */
#include "src/catalogues/screens/fservis.h"
#include "fields.h"
#include "src/platform/ui/screennames.h"

namespace catalogues {

Fservis::Fservis(core::Session& session, QWidget* parent)
    : OneGridScreen({screenname::fservis, QStringLiteral("Servis/Poliklinik Tanımları"), {760, 480}, false}, session,
                    parent)
{
    namespace S = fields::TSERVIS;
    // The grid's own callbacks cover save, delete and reload; closing the screen is passed to the
    // logic by the header's formClose.
    m_grid = addOnlyGrid(
        m_logic.tservis,
        {[this] { return m_logic.post(); }, [this] { return m_logic.sil(); }, [this] { m_logic.formShow(); }},
        QStringLiteral("gtservis"),
        {editable(S::SERVISADI, QStringLiteral("Servis / Poliklinik Adı"), 280),
         editable(S::UZDALKOD, QStringLiteral("Uzmanlık Kod"), 100),
         editable(S::RANARALIK, QStringLiteral("Rnd Aralık"), 80),
         editable(S::KLINIKKOD, QStringLiteral("Klinik Kod"), 80),
         editable(S::KLINIKSIRA, QStringLiteral("Klinik Sıra"), 80)});
}

} // namespace catalogues
