/*
 * Builds the "Online Protokol No'lar" screen around FonlineprotokolLogic. The date editor feeds
 * setIslemTarihi, "Bul" runs the logic's search and the grid shows the logic's model. After every
 * model reset, and on showing the screen, addRowWidgets puts a reason drop-down and a "Sil" button
 * into each row. Both write back to the logic by row number. The wait dialog becomes the monitor
 * of the logic's service calls, so each call shows it and can be cancelled from it.
 */
#include "src/onlineprotocol/screens/fonlineprotokol.h"
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include "src/platform/ui/screennames.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTableView>

namespace onlineprotocol {

using Col = OnlineProtokolListModel::Column;

Fonlineprotokol::Fonlineprotokol(core::Session& session, QWidget* parent)
    : ScreenWith({screenname::fonlineprotokol, QStringLiteral("Online Protokol No'lar"), {1020, 520}}, parent, session),
      tarih(new QDateEdit(this)), bul(button(QStringLiteral("Bul"), [this] { m_logic.bul(); })),
      kapat(button(QStringLiteral("Kapat"), [this] { close(); })), grid(new QTableView(this)),
      waitDialog(new ServiceWaitDialog(this))
{
    tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    tarih->setCalendarPopup(true);
    grid->setModel(m_logic.model());
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // the reason has its own drop-down
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 14);
    ui::setColumnWidths(grid, {120, 60, 70, 130, 50, 140, 80, 170, 60});
    layOut({ui::lineOf({new QLabel(QStringLiteral("İşlemTarihi"), this), tarih, bul, ui::Part::space(), kapat}),
            {grid, 1}});
    // Set before any search can run, so every service call of the logic shows the wait dialog.
    m_logic.setMonitor(waitDialog);

    connect(tarih, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_logic.setIslemTarihi(d); });
    // A reset discards the index widgets, so each reset rebuilds the drop-downs and buttons for
    // the new rows.
    connect(m_logic.model(), &QAbstractItemModel::modelReset, this, &Fonlineprotokol::addRowWidgets);
}

void Fonlineprotokol::formShow()
{
    m_logic.formShow();
    // setDate emits dateChanged when the date differs, which passes the same date back to the
    // logic.
    tarih->setDate(m_logic.islemTarihi());
    // The reasons are rebuilt: the drop-downs of rows kept from before follow.
    addRowWidgets();
}

void Fonlineprotokol::addRowWidgets()
{
    OnlineProtokolListModel* model = m_logic.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Persistent indexes follow their row when a row above is removed.
        const QPersistentModelIndex at(model->index(row, Col::SilmeNedeniCol));
        // setIndexWidget deletes a widget it replaces, so calling this again for rows kept from
        // before does not pile up widgets.
        auto* combo = new QComboBox(grid);
        // The blank first entry with data 0 stands for "no reason". A stored reason not among the
        // list makes findData return -1, and qMax turns that into this blank entry.
        combo->addItem(QString(), 0);
        for (const SilmeNedeni& n : m_logic.silmeNedenleri())
            combo->addItem(n.ad, n.kod);
        combo->setCurrentIndex(qMax(0, combo->findData(model->data(at, Qt::EditRole))));
        // activated fires only on a user's choice, not on the setCurrentIndex above, so setting up
        // the row writes nothing back.
        connect(combo, &QComboBox::activated, this, [this, combo, at] {
            // Once its row is removed the persistent index becomes invalid, and a choice made in a
            // leftover widget is ignored.
            if (at.isValid())
                m_logic.setSilmeNedeni(at.row(), combo->currentData().toInt());
        });
        grid->setIndexWidget(at, combo);

        auto* sil = new QPushButton(QStringLiteral("Sil"), grid);
        // The button does not become the default, so Enter in the grid does not delete a row.
        sil->setAutoDefault(false);
        connect(sil, &QPushButton::clicked, this, [this, at] {
            if (at.isValid())
                m_logic.sil(at.row());
        });
        grid->setIndexWidget(model->index(row, Col::SilCol), sil);
    }
}

QComboBox* Fonlineprotokol::nedenCombo(int row) const
{
    // Returns null when the row has no drop-down.
    return qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, Col::SilmeNedeniCol)));
}

QPushButton* Fonlineprotokol::silButton(int row) const
{
    return qobject_cast<QPushButton*>(grid->indexWidget(grid->model()->index(row, Col::SilCol)));
}

} // namespace onlineprotocol
