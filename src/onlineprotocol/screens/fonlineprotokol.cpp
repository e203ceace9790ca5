#include "src/onlineprotocol/screens/fonlineprotokol.h"
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/screennames.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace onlineprotocol {

using Col = OnlineProtokolListModel::Column;

Fonlineprotokol::Fonlineprotokol(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fonlineprotokol, QStringLiteral("Online Protokol No'lar"), {1020, 520}}, parent),
      m_logic(own<FonlineprotokolLogic>(session))
{

    m_tarih = new QDateEdit(this);
    m_tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_tarih->setCalendarPopup(true);
    m_bul = new QPushButton(QStringLiteral("Bul"), this);
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    for (QPushButton* b : {m_bul, m_kapat})
        ui::prepareCommandButton(b);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("İşlemTarihi"), this));
    top->addWidget(m_tarih);
    top->addWidget(m_bul);
    top->addStretch();
    top->addWidget(m_kapat);

    m_grid = new QTableView(this);
    m_grid->setModel(m_logic.model());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // the reason has its own drop-down
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 14);
    const int widths[] = {120, 60, 70, 130, 50, 140, 80, 170, 60};
    for (int c = 0; c < Col::ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    m_wait = new ServiceWaitDialog(this);
    m_logic.setMonitor(m_wait);

    connect(m_tarih, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_logic.setIslemTarihi(d); });
    connect(m_bul, &QPushButton::clicked, this, [this] { m_logic.bul(); });
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(m_logic.model(), &QAbstractItemModel::modelReset, this, &Fonlineprotokol::addRowWidgets);
}

void Fonlineprotokol::formShow()
{
    m_logic.formShow();
    m_tarih->setDate(m_logic.islemTarihi());
    // The reasons are rebuilt: the drop-downs of rows kept from before follow.
    addRowWidgets();
}

void Fonlineprotokol::addRowWidgets()
{
    OnlineProtokolListModel* model = m_logic.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Persistent indexes follow their row when a row above is removed.
        const QPersistentModelIndex at(model->index(row, Col::SilmeNedeniCol));
        auto* combo = new QComboBox(m_grid);
        combo->addItem(QString(), 0);
        for (const SilmeNedeni& n : m_logic.silmeNedenleri())
            combo->addItem(n.ad, n.kod);
        combo->setCurrentIndex(qMax(0, combo->findData(model->data(at, Qt::EditRole))));
        connect(combo, &QComboBox::activated, this, [this, combo, at] {
            if (at.isValid())
                m_logic.setSilmeNedeni(at.row(), combo->currentData().toInt());
        });
        m_grid->setIndexWidget(at, combo);

        auto* sil = new QPushButton(QStringLiteral("Sil"), m_grid);
        sil->setAutoDefault(false);
        connect(sil, &QPushButton::clicked, this, [this, at] {
            if (at.isValid())
                m_logic.sil(at.row());
        });
        m_grid->setIndexWidget(model->index(row, Col::SilCol), sil);
    }
}

QComboBox* Fonlineprotokol::nedenCombo(int row) const
{
    return qobject_cast<QComboBox*>(m_grid->indexWidget(m_grid->model()->index(row, Col::SilmeNedeniCol)));
}

QPushButton* Fonlineprotokol::silButton(int row) const
{
    return qobject_cast<QPushButton*>(m_grid->indexWidget(m_grid->model()->index(row, Col::SilCol)));
}

} // namespace onlineprotocol
