#include "src/catalogues/screens/fhizmetturgrup.h"
#include "fields.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screennames.h"
#include <QVBoxLayout>

namespace catalogues {

Fhizmetturgrup::Fhizmetturgrup(core::Session& session, QWidget* parent)
    : CatalogueScreen({screenname::fhizmetturgrup, QStringLiteral("Hizmet Tür Grup"), {460, 420}, false},
                      session.messages, parent),
      m_logic(own<FhizmetturgrupLogic>(session))
{
    m_grid = new CatalogueGrid(m_logic.thizmetturgrup,
                               {[this] { return m_logic.post(); }, {}, [this] { m_logic.formShow(); }}, this);
    m_grid->setObjectName(QStringLiteral("gthizmetturgrup"));
    addGrid(m_grid);
    m_grid->setColumns({editable(fields::HIZMETTURGRUP::ALTTURADI, QStringLiteral("Hizmet Tür Grup Adı"), 300)});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
}

} // namespace catalogues
