/*
 * A service-by-patient report screen. The filter form feeds the logic's ServiceFilter; bul runs
 * the query into the trapor grid and then, as a second step, reads the patient count and totals. A
 * GroupDropBox on the grid header chooses the columns to group by. regroup then loads every row
 * and shows them in a GroupedServiceTree in place of the grid. It falls back to the grid when no
 * grouping is chosen or the load is stopped, and shows an empty tree when grouping is chosen but
 * there are no rows. showTotals rebuilds the totals line and patient count after each search and
 * each filter change.
 */
#include "src/lists/screens/fhizmethastarapor.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/lists/screens/servicegroupbox.h"
#include "src/lists/screens/servicereportfields.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/numberformat.h"
#include "src/platform/ui/screennames.h"
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

using namespace servicefields;

namespace {
namespace D = fields::HASTAKABULDETAY;
}

Fhizmethastarapor::Fhizmethastarapor(core::Session& session, QWidget* parent)
    : ListScreen({screenname::fhizmethastarapor, QStringLiteral("Hizmet / Hasta Raporu"), {1000, 640}, true}, session,
                 parent)
{
    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    // The group, type, service, surgery and date rows come from shared helpers that readShared and
    // showShared also handle, while Doktor and Geliş Tipi are read here. The service chooser lists
    // thizmetliste in NameFirstTyped mode.
    form.addRows(fieldsGrid,
                 {grupRow(m_logic.thizmetgrup),
                  turRow(session),
                  hizmetRow(new ServiceChooser(m_logic.thizmetliste, ServiceChooser::Mode::NameFirstTyped, this)),
                  {.caption = QStringLiteral("Doktor"),
                   .kind = Editor::Lookup,
                   .lookup = {&m_logic.tdoktor, fields::TDOKTOR::DOKTORNO, kDoktorAd},
                   .name = kDoktor},
                  {.caption = QStringLiteral("Geliş Tipi"),
                   .kind = Editor::Combo,
                   .items = FhizmethastaraporLogic::gelisTipleri(),
                   .name = kGeltip},
                  ameliyatRow(),
                  tar1Row(),
                  tar2Row()},
                 2);

    m_grid = new ui::DatasetGrid(m_logic.trapor, this);
    m_grid->setObjectName(QStringLiteral("grapor"));
    ui::GridColumn ad = ui::GridColumn::text(D::HIZMETADI, QStringLiteral("Hizmet Adı"), 220);
    ad.stretch = true;
    m_grid->setColumns({ui::GridColumn::text(fields::HASTAKABUL::HASTASIRA, QStringLiteral("Geliş Sıra"), 70),
                        ui::GridColumn::text(kAdSoy, QStringLiteral("Ad Soyad"), 160),
                        ui::GridColumn::text(D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 80), ad,
                        numberColumn(kKurumAdet, QStringLiteral("K. Adet"), kCount),
                        numberColumn(kKurumFiyat, QStringLiteral("Kurum Top."), kAmount),
                        numberColumn(kVezneAdet, QStringLiteral("V. Adet"), kCount),
                        numberColumn(kVezneFiyat, QStringLiteral("Vezne Top."), kAmount)});
    prepareGrid(m_grid);
    // The group box is attached to the grid header, and its changed signal drives regroup.
    m_groupBox = new GroupDropBox(m_grid->view()->horizontalHeader(), this);
    // The tree's captions follow the grid's column order, so the grouped and flat views show the
    // same columns.
    m_tree =
        new GroupedServiceTree({QStringLiteral("Geliş Sıra"), QStringLiteral("Ad Soyad"), QStringLiteral("Hizmet Kod"),
                                QStringLiteral("Hizmet Adı"), QStringLiteral("K. Adet"), QStringLiteral("Kurum Top."),
                                QStringLiteral("V. Adet"), QStringLiteral("Vezne Top.")},
                               this);
    m_tree->setColumnWidth(0, 220);
    m_tree->hide();
    // The totals come from one query over the same lines, so the grid need not read every row.
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("toplamlar"));
    m_hsayi = new QLabel(this);
    m_hsayi->setObjectName(QStringLiteral("hsayi"));

    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Hasta Sayısı:"), this));
    bottom->addWidget(m_hsayi);
    bottom->addStretch();
    bottom->addWidget(m_totals);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    layout->addLayout(ui::buttonRow({m_bul, m_temizle, m_yazdir, m_cikis}));
    layout->addWidget(m_groupBox);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);

    connect(m_bul, &QPushButton::clicked, this, &Fhizmethastarapor::bul);
    connect(m_temizle, &QPushButton::clicked, this, [this] {
        m_logic.temizle();
        this->form().editor(kGrup)->setFocus();
    });
    connect(m_yazdir, &QPushButton::clicked, this, &Fhizmethastarapor::yazdir);
    // Çıkış calls QDialog::close directly on this screen.
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(m_groupBox, &GroupDropBox::changed, this, &Fhizmethastarapor::regroup);
    connect(&m_logic, &FhizmethastaraporLogic::filterChanged, this, &Fhizmethastarapor::showFilter);
}

void Fhizmethastarapor::readFilter()
{
    ServiceFilter& f = m_logic.filter;
    readShared(form(), f);
    f.doktor = form().editorAs<ui::DbLookupCombo>(kDoktor)->fieldValue();
    // An empty geltip string stands for no selection, and showFilter turns it back into a null
    // QVariant for the combo.
    f.geltip = form().editorAs<ui::DbComboBox>(kGeltip)->fieldValue().toString();
}

void Fhizmethastarapor::showFilter()
{
    const ServiceFilter& f = m_logic.filter;
    showShared(form(), f);
    form().editorAs<ui::DbLookupCombo>(kDoktor)->setFieldValue(f.doktor);
    form().editorAs<ui::DbComboBox>(kGeltip)->setFieldValue(f.geltip.isEmpty() ? QVariant() : QVariant(f.geltip));
    showTotals();
}

void Fhizmethastarapor::formShow()
{
    m_logic.formShow();
    m_groupBox->clear(); // opening the screen removes any grouping
    // With the box now empty, regroup shows the plain grid.
    regroup();
    form().editor(kGrup)->setFocus();
}

void Fhizmethastarapor::bul()
{
    readFilter();
    // If the search fails, the totals and grouping are left untouched.
    if (!m_logic.bul())
        return;
    // This first call shows the count and totals as bul left them; the call after summarize shows
    // the new values.
    showTotals();
    // The first screenful is on the screen before the count and totals are read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_logic.summarize();
    showTotals();
    regroup();
}

void Fhizmethastarapor::regroup()
{
    const QVector<GroupColumn> by = m_groupBox->columns();
    // Without grouping, or with grouping but no rows, the tree is emptied. The grid is shown for
    // no grouping, and an empty tree is shown otherwise.
    if (by.isEmpty() || !m_logic.hasRows()) {
        m_tree->clear();
        m_tree->setVisible(!by.isEmpty());
        m_grid->setVisible(by.isEmpty());
        return;
    }
    std::optional<std::vector<ServiceRow>> rows;
    {
        // Grouping needs every row; a long result can be stopped, which leaves the grid ungrouped.
        ProgressWindow wait(QStringLiteral("Satırlar gruplanıyor..."), this);
        rows = m_logic.allRows(wait.progress());
    }
    if (!rows) {
        // The box's signals are blocked while it is cleared, so its changed signal does not call
        // regroup again from inside regroup.
        const QSignalBlocker quiet(m_groupBox);
        m_groupBox->clear();
        m_tree->clear();
        m_tree->hide();
        m_grid->show();
        return;
    }
    // groupServiceRows builds the grouping from the rows and the chosen columns, and fill receives
    // both.
    m_tree->fill(*rows, groupServiceRows(*rows, by));
    m_grid->hide();
    m_tree->show();
}

void Fhizmethastarapor::showTotals()
{
    m_hsayi->setText(m_logic.hsayi());
    // An empty patient count leaves the totals label blank instead of showing zeros.
    if (m_logic.hsayi().isEmpty()) {
        m_totals->clear();
        return;
    }
    const ServiceTotals& t = m_logic.totals();
    // Counts and amounts use the kCount and kAmount formats, the same ones as their grid columns.
    // The integer counts are passed through Decimal::fromInt so they can use formatDecimal too.
    const auto count = ui::NumberFormat::parse(kCount), amount = ui::NumberFormat::parse(kAmount);
    m_totals->setText(
        QStringLiteral("K. Adet: %1   Kurum Top.: %2   V. Adet: %3   Vezne Top.: %4")
            .arg(ui::formatDecimal(db::Decimal::fromInt(t.kurumAdet), count), ui::formatDecimal(t.kurumFiyat, amount),
                 ui::formatDecimal(db::Decimal::fromInt(t.vezneAdet), count), ui::formatDecimal(t.vezneFiyat, amount)));
}

void Fhizmethastarapor::yazdir()
{
    // Printing works as in the other lists, but takes this report's layout from the logic.
    if (m_logic.hasRows())
        printList(
            this, m_s, QStringLiteral("hizmethastarapor"),
            [this](const Progress& step) { return m_logic.printRows(step); }, m_logic.layout());
}

} // namespace lists
