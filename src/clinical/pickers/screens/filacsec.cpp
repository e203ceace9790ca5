/*
 * Drug picker on QueryPicker: it owns its FilacsecLogic, lays the list out as "gttumilaclar" with
 * no hint, and shows six columns. Rows whose AKTIF value FilacsecLogic::isActive rejects are
 * painted red with white text. Enter or a double-click hands the current drug to the caller's
 * target.
 */
#include "src/clinical/pickers/screens/filacsec.h"
#include "fields.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"

namespace clinical {

Filacsec::Filacsec(core::Session& session, QWidget* parent)
    : QueryPicker({screenname::filacsec, QStringLiteral("İlaç Listesi"), {900, 560}}, parent),
      m_logic(own<FilacsecLogic>(session))
{
    namespace L = fields::ILACLISTE;
    // No hint is passed, so setUpPicker adds no hint label under the search line.
    setUpPicker(m_logic, QStringLiteral("gttumilaclar"));
    ui::GridColumn adi = ui::GridColumn::text(L::ILACADI, QStringLiteral("İlaç Adı"), 320);
    adi.stretch = true;
    ui::GridColumn ambalaj = ui::GridColumn::text(L::AMBALAJMIKTAR, QStringLiteral("Ambalaj Mik"), 90);
    ambalaj.format = QStringLiteral(",0.00");
    ambalaj.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The tek doz column is a copy of the ambalaj column, so it keeps the same width, format and
    // right alignment, and only its field and title change.
    ui::GridColumn tekDoz = ambalaj;
    tekDoz.field = L::TEKDOZMIKTAR;
    tekDoz.title = QStringLiteral("Tek Doz Mik");
    grid()->setColumns({ui::GridColumn::text(L::ILACNO, QStringLiteral("Barkod"), 120), adi,
                        ui::GridColumn::text(L::SGKILACKODU, QStringLiteral("Sgk İlaç Kodu"), 100), ambalaj, tekDoz,
                        ui::GridColumn::text(L::AKTIF, QStringLiteral("Aktif"), 50)});
    // A drug that is not active is still listed and can be chosen: only coloured.
    const auto inactive = [](const db::Dataset& ds, int row) {
        // The AKTIF column is looked up by name on every call, so the colouring does not depend on
        // where that field sits.
        return !FilacsecLogic::isActive(ds.valueAt(row, ds.fieldIndex(L::AKTIF)));
    };
    // Active rows get an invalid QColor from both callbacks, and only inactive rows get a colour
    // of their own.
    grid()->model()->setRowColor(
        [inactive](const db::Dataset& ds, int row) { return inactive(ds, row) ? QColor(Qt::red) : QColor(); });
    grid()->model()->setRowTextColor(
        [inactive](const db::Dataset& ds, int row) { return inactive(ds, row) ? QColor(Qt::white) : QColor(); });
}

void Filacsec::chooseCurrent()
{
    // The target is null outside a PickerCalls call, and a choice made then is dropped.
    if (m_target)
        m_logic.choose(*m_target);
}

} // namespace clinical
