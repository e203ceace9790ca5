/*
 * Builds the provinces screen from two grids side by side: provinces and foreign countries on the
 * left, districts on the right. Each grid sits over its own dataset of the logic and has its own
 * save and delete callbacks. Both grids reload through the same logic formShow. Any link between
 * the current province and the districts shown is left to the logic.
 */
#include "src/catalogues/screens/fililce.h"
#include "fields.h"
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/core/session.h"
#include "src/platform/ui/screennames.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace catalogues {

Fililce::Fililce(core::Session& session, QWidget* parent)
    : CatalogueScreen({screenname::fililce, QStringLiteral("İl/İlçe Tanımlama"), {760, 520}, false}, session.messages,
                      parent),
      m_logic(own<FililceLogic>(session))
{
    m_il = new CatalogueGrid(
        m_logic.til,
        {[this] { return m_logic.postIl(); }, [this] { return m_logic.silIl(); }, [this] { m_logic.formShow(); }},
        this);
    m_il->setObjectName(QStringLiteral("gtil"));
    // "Ülke Dışı" is a tick column that marks a row as a country outside, not a province.
    m_il->setColumns({editable(fields::TIL::ILAD, QStringLiteral("İl/Ülke Adı"), 200),
                      editable(fields::TIL::ULKE, QStringLiteral("Ülke Dışı"), 70, ui::ColumnKind::Check)});
    m_ilce = new CatalogueGrid(
        m_logic.tilce,
        {[this] { return m_logic.postIlce(); }, [this] { return m_logic.silIlce(); }, [this] { m_logic.formShow(); }},
        this);
    m_ilce->setObjectName(QStringLiteral("gtilce"));
    m_ilce->setColumns({editable(fields::TILCE::ILCEAD, QStringLiteral("İlçe Ad"), 220)});
    // Both grids are registered with the screen. Adding them to the box layouts below then moves
    // each one into its group box.
    addGrid(m_il);
    addGrid(m_ilce);

    auto* ilBox = new QGroupBox(QStringLiteral("İl/Ülke"), this);
    (new QVBoxLayout(ilBox))->addWidget(m_il);
    auto* ilceBox = new QGroupBox(QStringLiteral("İlçe"), this);
    (new QVBoxLayout(ilceBox))->addWidget(m_ilce);
    auto* layout = new QHBoxLayout(this);
    // Equal stretch factors of 1 give the two boxes equal width as the window grows.
    layout->addWidget(ilBox, 1);
    layout->addWidget(ilceBox, 1);
}

} // namespace catalogues
