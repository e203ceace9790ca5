#include "src/clinical/pickers/screens/filacsec.h"
#include "fields.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/typeaheadkeys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace clinical {

Filacsec::Filacsec(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::filacsec, QStringLiteral("İlaç Listesi"), {900, 560}}, parent),
      m_logic(own<FilacsecLogic>(session))
{
    namespace L = fields::ILACLISTE;
    m_grid = new ui::DatasetGrid(m_logic.ttumilaclar, this);
    m_grid->setObjectName(QStringLiteral("gttumilaclar"));
    ui::GridColumn adi = ui::GridColumn::text(L::ILACADI, QStringLiteral("İlaç Adı"), 320);
    adi.stretch = true;
    ui::GridColumn ambalaj = ui::GridColumn::text(L::AMBALAJMIKTAR, QStringLiteral("Ambalaj Mik"), 90);
    ambalaj.format = QStringLiteral(",0.00");
    ambalaj.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn tekDoz = ambalaj;
    tekDoz.field = L::TEKDOZMIKTAR;
    tekDoz.title = QStringLiteral("Tek Doz Mik");
    m_grid->setColumns({ui::GridColumn::text(L::ILACNO, QStringLiteral("Barkod"), 120), adi,
                        ui::GridColumn::text(L::SGKILACKODU, QStringLiteral("Sgk İlaç Kodu"), 100), ambalaj, tekDoz,
                        ui::GridColumn::text(L::AKTIF, QStringLiteral("Aktif"), 50)});
    // A drug that is not active is still listed and can be chosen: only coloured.
    const auto inactive = [](const db::Dataset& ds, int row) {
        return !FilacsecLogic::isActive(ds.valueAt(row, ds.fieldIndex(L::AKTIF)));
    };
    m_grid->model()->setRowColor(
        [inactive](const db::Dataset& ds, int row) { return inactive(ds, row) ? QColor(Qt::red) : QColor(); });
    m_grid->model()->setRowTextColor(
        [inactive](const db::Dataset& ds, int row) { return inactive(ds, row) ? QColor(Qt::white) : QColor(); });

    m_arama = new QLabel(this);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setMinimumHeight(20);
    m_arama->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_arama);

    connect(&m_logic, &FilacsecLogic::searchLineChanged, this,
            [this] { m_arama->setText(m_logic.searchLine().text()); });
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, [this] { chooseCurrent(); });
}

void Filacsec::formShow()
{
    m_logic.formShow();
    m_grid->view()->setFocus(Qt::OtherFocusReason);
}

void Filacsec::chooseCurrent()
{
    if (m_target)
        m_logic.choose(*m_target);
}

bool Filacsec::formKeyDown(QWidget* target, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (target != m_grid->view())
            return false;
        chooseCurrent();
        return true;
    }
    if (ui::feedTypeAhead(m_logic.searchLine(), e)) {
        m_logic.applySearch();
        return true;
    }
    return false;
}

} // namespace clinical
