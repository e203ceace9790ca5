/*
 * Builds the service report screen: a filter form, a grid over the logic's report dataset with
 * summed count and amount footers, and the Bul, Temizle, Yazdır and Çıkış buttons. Bul reads the
 * form into the logic's ServiceFilter and then runs the logic's search. The logic's filterChanged
 * signal writes the filter back into the form, so form and filter are kept in step both ways.
 * Yazdır opens a menu that either prints through printList or saves a spreadsheet through the
 * replaceable chooser, and it opens only when the logic has rows.
 */
#include "src/lists/screens/fhizmetrapor.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/lists/screens/servicereportfields.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/screennames.h"
#include <QCursor>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

using namespace servicefields;

namespace {
namespace D = fields::HASTAKABULDETAY;
}

Fhizmetrapor::Fhizmetrapor(core::Session& session, QWidget* parent)
    : ListScreen({screenname::fhizmetrapor, QStringLiteral("Hizmet Raporları"), {900, 620}, true}, session, parent)
{
    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    // The Poliklinik and Kurum lookups belong to this screen only; readFilter and showFilter find
    // them again by kPol and kKurumGrup, so those names must stay the same in all three places.
    form.addRows(fieldsGrid,
                 {{.caption = QStringLiteral("Poliklinik"),
                   .kind = Editor::Lookup,
                   .lookup = {&session.fveriler.tservis, fields::TSERVIS::SERVISNO, fields::TSERVIS::SERVISADI},
                   .name = kPol},
                  grupRow(m_logic.thizmetgrup),
                  turRow(session),
                  hizmetRow(new ServiceChooser(m_logic.thizmetliste, ServiceChooser::Mode::CodeFirst, this)),
                  {.caption = QStringLiteral("Kurum"),
                   .kind = Editor::Lookup,
                   .lookup = {&m_logic.tkurumgrup, fields::TKURUMGRUP::KURUMGRUPNO, fields::TKURUMGRUP::KURUMGRUPADI},
                   .name = kKurumGrup},
                  ameliyatRow(),
                  tar1Row(),
                  tar2Row()},
                 2);

    m_grid = new ui::DatasetGrid(m_logic.trapor, this);
    m_grid->setObjectName(QStringLiteral("grapor"));
    ui::GridColumn ad = ui::GridColumn::text(D::HIZMETADI, QStringLiteral("Hizmet Adı"), 260);
    // Only the name column stretches, so the code and number columns keep their set widths as the
    // dialog grows.
    ad.stretch = true;
    m_grid->setColumns({ui::GridColumn::text(D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 90), ad,
                        numberColumn(kVezneAdet, QStringLiteral("V. Adet"), kCount),
                        numberColumn(kVezneFiyat, QStringLiteral("Vezne Top."), kAmount)});
    // The footer indexes 2 and 3 are the places of the count and amount columns in the list above;
    // reordering those columns means changing these indexes too.
    m_grid->setFooter(2, {ui::FooterKind::Sum, kCount});
    m_grid->setFooter(3, {ui::FooterKind::Sum, kAmount});
    // Makes the grid read-only and selects whole rows.
    prepareGrid(m_grid);

    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    layout->addLayout(ui::buttonRow({m_bul, m_temizle, m_yazdir, m_cikis}));
    // The stretch factor 1 gives any extra height to the grid rather than to the form or the
    // button row.
    layout->addWidget(m_grid, 1);

    connect(m_bul, &QPushButton::clicked, this, &Fhizmetrapor::bul);
    connect(m_temizle, &QPushButton::clicked, this, [this] {
        m_logic.temizle();
        this->form().editor(kPol)->setFocus();
    });
    connect(m_yazdir, &QPushButton::clicked, this, [this] {
        // With no rows the menu never opens; both entries still check again because they are
        // public and can be called directly.
        if (!m_logic.hasRows())
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Yazıcı")), &QAction::triggered, this, &Fhizmetrapor::yazici);
        connect(menu.addAction(QStringLiteral("Xml Kaydet")), &QAction::triggered, this, &Fhizmetrapor::xmlKaydet);
        // exec blocks until an entry is chosen or the menu is dismissed; the menu lives on the
        // stack, so its actions and their connections go with it on return.
        menu.exec(QCursor::pos());
    });
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &FhizmetraporLogic::filterChanged, this, &Fhizmetrapor::showFilter);
}

void Fhizmetrapor::readFilter()
{
    ServiceFilter& f = m_logic.filter;
    readShared(form(), f);
    f.poliklinik = form().editorAs<ui::DbLookupCombo>(kPol)->fieldValue();
    f.kurumgrup = form().editorAs<ui::DbLookupCombo>(kKurumGrup)->fieldValue();
}

void Fhizmetrapor::showFilter()
{
    const ServiceFilter& f = m_logic.filter;
    showShared(form(), f);
    form().editorAs<ui::DbLookupCombo>(kPol)->setFieldValue(f.poliklinik);
    form().editorAs<ui::DbLookupCombo>(kKurumGrup)->setFieldValue(f.kurumgrup);
}

void Fhizmetrapor::formShow()
{
    // The logic is prepared first, and only then does the first field take focus.
    m_logic.formShow();
    form().editor(kPol)->setFocus();
}

void Fhizmetrapor::bul()
{
    // The form must be read first, because the logic searches with its filter, which holds only
    // what was last read or shown.
    readFilter();
    m_logic.bul();
}

void Fhizmetrapor::yazici()
{
    if (m_logic.hasRows())
        printList(
            this, m_s, QStringLiteral("hizmetrapor"), [this](const Progress& step) { return m_logic.printRows(step); },
            m_logic.layout());
}

void Fhizmetrapor::xmlKaydet()
{
    if (!m_logic.hasRows())
        return;
    // chooser defaults to chooseExportFile; an empty path means the user gave no file, and nothing
    // is written.
    const ExportTarget target = chooser(this, QStringLiteral("Hizmet Raporu"));
    if (target.path.isEmpty())
        return;
    QString error, detail;
    // exportTo fills error and detail on failure; showExportProblem turns an empty detail into a
    // warning and any other detail into a failure message.
    if (!m_logic.exportTo(target.path, target.kind, &error, &detail))
        showExportProblem(m_s.messages, error, detail);
}

} // namespace lists
