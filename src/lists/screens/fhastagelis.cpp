/*
 * Shows the visits held in the logic's tgelis dataset and lets the user pick one by
 * double-clicking its row. The constructor sets up the grid columns and connects the double-click
 * to choose. choose passes the work to FhastagelisLogic::loadIntoAdmission and closes the window
 * only when that call reports success. The logic object is created by own from the admission logic
 * passed in, so this window acts on that same admission state.
 */
#include "src/lists/screens/fhastagelis.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"
#include <QHeaderView>
#include <QVBoxLayout>

namespace lists {

Fhastagelis::Fhastagelis(admission::FhastaLogic& fhasta, core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fhastagelis, QStringLiteral("Hasta Gelişleri"), {520, 320}}, parent),
      m_logic(own<FhastagelisLogic>(fhasta))
{
    namespace H = fields::HASTAKABUL;
    m_grid = new ui::DatasetGrid(m_logic.tgelis, this);
    m_grid->setObjectName(QStringLiteral("ggelis"));
    ui::GridColumn servis = ui::GridColumn::text(H::SERVISNO, QStringLiteral("Servis/Poliklinik"), 160);
    // The service column looks the number up in the session's tservis dataset by SERVISNO and
    // shows SERVISADI in its place.
    servis.kind = ui::ColumnKind::Lookup;
    servis.lookup = &session.fveriler.tservis;
    servis.keyField = fields::TSERVIS::SERVISNO;
    servis.displayField = fields::TSERVIS::SERVISADI;
    ui::GridColumn toplam = ui::GridColumn::text(H::HHASTATOPLAM, QStringLiteral("Toplam Tutar"), 90);
    toplam.format = QStringLiteral(",0.00");
    toplam.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn onay = ui::GridColumn::text(H::HFATONAY, QStringLiteral("V.Onay"), 50);
    onay.kind = ui::ColumnKind::Check;
    m_grid->setColumns({ui::GridColumn::text(H::HMUATAR, QStringLiteral("Mua. Tarihi"), 80),
                        ui::GridColumn::text(H::HASTASIRA, QStringLiteral("Sıra No"), 70), servis, toplam, onay});
    // The grid is read-only and selects whole rows, so a double-click picks a whole visit and
    // cannot start an edit.
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastagelis::choose);
}

void Fhastagelis::choose()
{
    // If loading fails, the window stays open so the user can pick another row.
    if (m_logic.loadIntoAdmission())
        close();
}

} // namespace lists
