/*
 * Builds the service groups screen: one grid with a single name column over the logic's group
 * dataset. Saving and reloading go to the logic, and the empty middle callback leaves the grid
 * without delete.
 */
#include "src/catalogues/screens/fhizmetturgrup.h"
#include "fields.h"
#include "src/platform/ui/screennames.h"

namespace catalogues {

Fhizmetturgrup::Fhizmetturgrup(core::Session& session, QWidget* parent)
    : OneGridScreen({screenname::fhizmetturgrup, QStringLiteral("Hizmet Tür Grup"), {460, 420}, false}, session, parent)
{
    m_grid =
        addOnlyGrid(m_logic.thizmetturgrup, {[this] { return m_logic.post(); }, {}, [this] { m_logic.formShow(); }},
                    QStringLiteral("gthizmetturgrup"),
                    {editable(fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("Hizmet Tür Grup Adı"), 300)});
}

} // namespace catalogues
