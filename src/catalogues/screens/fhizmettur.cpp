/*
 * Builds the service types screen: one grid over the logic's type dataset, with a name column and
 * a colour column. The grid's colourWanted signal gives a row. chooseColour makes that row
 * current, opens a colour dialog and hands the chosen colour to the logic in stored form.
 */
#include "src/catalogues/screens/fhizmettur.h"
#include "fields.h"
#include "src/platform/db/dataset.h"
#include "src/platform/ui/screennames.h"
#include <QColorDialog>

namespace catalogues {

Fhizmettur::Fhizmettur(core::Session& session, QWidget* parent)
    : OneGridScreen({screenname::fhizmettur, QStringLiteral("Hizmet Türleri"), {520, 480}, false}, session, parent)
{
    namespace T = fields::HIZMETTUR;
    // The empty middle callback leaves this grid without delete.
    m_grid = addOnlyGrid(m_logic.thizmettur, {[this] { return m_logic.post(); }, {}, [this] { m_logic.formShow(); }},
                         QStringLiteral("gthizmettur"),
                         {editable(T::TURADI, QStringLiteral("Himet Tür Adı"), 260),
                          editable(T::TURRENK, QStringLiteral("Hizmet Renk"), 140, ui::ColumnKind::Color)});
    // The colour column shows its text through the logic's static colourText.
    m_grid->delegate()->setColourText(&FhizmetturLogic::colourText);
    connect(m_grid, &CatalogueGrid::colourWanted, this, [this](int row, int) { chooseColour(row); });
}

void Fhizmettur::chooseColour(int row)
{
    // setColour takes no row, so when the row cannot be made current no dialog opens.
    if (row != m_logic.thizmettur.currentRow() && !m_logic.thizmettur.moveTo(row))
        return;
    const QColor old = ui::colorFromStored(m_logic.thizmettur.value(fields::HIZMETTUR::TURRENK));
    // A stored value that gives no valid colour starts the dialog on white.
    const QColor c =
        QColorDialog::getColor(old.isValid() ? old : QColor(Qt::white), this, QStringLiteral("Hizmet Renk"));
    // A cancelled dialog gives an invalid colour, and nothing changes.
    if (!c.isValid())
        return;
    m_logic.setColour(quint32(ui::colorToStored(c).toLongLong()));
}

} // namespace catalogues
