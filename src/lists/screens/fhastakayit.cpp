/*
 * A search screen over patient records. readFilter copies the form into the logic's PatientFilter,
 * bul runs the search into the thasta grid, and showFilter writes the filter back to the form
 * whenever the logic emits filterChanged. The card button and a double-click both open the current
 * patient's card and then refresh that row. The Excel button asks for a target through the
 * replaceable chooser, exports while a progress window is shown, and then offers to open the
 * written file.
 */
#include "src/lists/screens/fhastakayit.h"
#include "fields.h"
#include "src/admission/screens/fhastadetay.h"
#include "src/core/session.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screennames.h"
#include <QHideEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lists {

namespace {

namespace L = fields::LHASTA;
// These are the editor names given in addRows and used again by readFilter and showFilter to find
// the same editors.
const QString kHno = QStringLiteral("hno"), kTcno = QStringLiteral("tcno"), kSoyad = QStringLiteral("soyad"),
              kAd = QStringLiteral("ad"), kSicil = QStringLiteral("sicil"), kSeri = QStringLiteral("seri"),
              kKurumF = QStringLiteral("kurum"), kGrup = QStringLiteral("lkurumgrup");

} // namespace

Fhastakayit::Fhastakayit(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : ListScreen({screenname::fhastakayit, QStringLiteral("Hasta Listeleri"), {1000, 620}, true}, session, parent),
      m_screens(screens)
{
    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    // The Kurumu and Kurum Grup lookups read from the logic's own tkurum and tkurumgrup datasets.
    // They hold KURUMNO and KURUMGRUPNO and show the matching names.
    form.addRows(fieldsGrid,
                 {{.caption = QStringLiteral("H. Kayıt No"), .upper = true, .maxLength = 12, .name = kHno},
                  {.caption = QStringLiteral("T.C. Kim.No"), .upper = true, .maxLength = 15, .name = kTcno},
                  {.caption = QStringLiteral("Soyadı"), .upper = true, .maxLength = 30, .name = kSoyad},
                  {.caption = QStringLiteral("Adı"), .upper = true, .maxLength = 30, .name = kAd},
                  {.caption = QStringLiteral("Sicil No"), .upper = true, .maxLength = 20, .name = kSicil},
                  {.caption = QStringLiteral("Seri No"), .upper = true, .maxLength = 20, .name = kSeri},
                  {.caption = QStringLiteral("Kurumu"),
                   .kind = Editor::Lookup,
                   .lookup = {&m_logic.tkurum, fields::TKURUM::KURUMNO, fields::TKURUM::KURUMADI},
                   .name = kKurumF},
                  {.caption = QStringLiteral("Kurum Grup"),
                   .kind = Editor::Lookup,
                   .lookup = {&m_logic.tkurumgrup, fields::TKURUMGRUP::KURUMGRUPNO, fields::TKURUMGRUP::KURUMGRUPADI},
                   .name = kGrup}},
                 4);

    m_grid = new ui::DatasetGrid(m_logic.thasta, this);
    m_grid->setObjectName(QStringLiteral("ghasta"));
    // The birth place column looks ILKOD up in the session's til dataset and shows ILAD.
    ui::GridColumn dogyer = ui::GridColumn::text(L::HDOGYER, QStringLiteral("Doğum Yer"), 100);
    dogyer.kind = ui::ColumnKind::Lookup;
    dogyer.lookup = &session.fveriler.til;
    dogyer.keyField = fields::TIL::ILKOD;
    dogyer.displayField = fields::TIL::ILAD;
    m_grid->setColumns({ui::GridColumn::text(L::HASTANO, QStringLiteral("Hasta No"), 70),
                        ui::GridColumn::text(L::HTCKIMLIK, QStringLiteral("T.C. Kimlik No"), 100),
                        ui::GridColumn::text(L::HSOYAD, QStringLiteral("Soyad"), 110),
                        ui::GridColumn::text(L::HAD, QStringLiteral("Ad"), 100),
                        ui::GridColumn::text(L::HBABAADI, QStringLiteral("Baba Adı"), 90),
                        ui::GridColumn::text(L::HDOGTAR, QStringLiteral("Doğum Tarihi"), 80), dogyer,
                        ui::GridColumn::text(kKurum, QStringLiteral("Kurum"), 150),
                        ui::GridColumn::text(L::HEVTEL, QStringLiteral("Ev Tel"), 100),
                        ui::GridColumn::text(L::HCEPTEL, QStringLiteral("Cep Tel"), 100)});
    // The grid is read-only and selects whole rows, so a double-click acts on a whole patient.
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    m_kart = new QPushButton(QStringLiteral("Hasta Kartı"), this);
    m_excel = new QPushButton(QStringLiteral("Excel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    layout->addLayout(ui::buttonRow({m_bul, m_temizle, m_kart, m_excel}));
    layout->addWidget(m_grid, 1);

    connect(m_bul, &QPushButton::clicked, this, &Fhastakayit::bul);
    // Temizle goes straight to the logic; the form catches up through filterChanged and
    // showFilter.
    connect(m_temizle, &QPushButton::clicked, &m_logic, &FhastakayitLogic::temizle);
    connect(m_kart, &QPushButton::clicked, this, &Fhastakayit::hastaKarti);
    connect(m_excel, &QPushButton::clicked, this, &Fhastakayit::excel);
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastakayit::hastaKarti);
    connect(&m_logic, &FhastakayitLogic::filterChanged, this, &Fhastakayit::showFilter);
}

void Fhastakayit::readFilter()
{
    PatientFilter& f = m_logic.filter;
    readTexts(
        form(),
        {{kHno, &f.hno}, {kTcno, &f.tcno}, {kSoyad, &f.soyad}, {kAd, &f.ad}, {kSicil, &f.sicil}, {kSeri, &f.seri}});
    f.kurum = form().editorAs<ui::DbLookupCombo>(kKurumF)->fieldValue();
    f.kurumgrup = form().editorAs<ui::DbLookupCombo>(kGrup)->fieldValue();
}

void Fhastakayit::showFilter()
{
    PatientFilter& f = m_logic.filter;
    showTexts(
        form(),
        {{kHno, &f.hno}, {kTcno, &f.tcno}, {kSoyad, &f.soyad}, {kAd, &f.ad}, {kSicil, &f.sicil}, {kSeri, &f.seri}});
    form().editorAs<ui::DbLookupCombo>(kKurumF)->setFieldValue(f.kurum);
    form().editorAs<ui::DbLookupCombo>(kGrup)->setFieldValue(f.kurumgrup);
}

void Fhastakayit::formShow()
{
    // Reading first means m_logic.formShow sees the filter as the editors currently hold it.
    readFilter(); // the fields hold what the user left there
    m_logic.formShow();
    form().editor(kHno)->setFocus();
}

void Fhastakayit::bul()
{
    readFilter();
    // The result of bul is not checked here, and focus does not move.
    m_logic.bul();
}

void Fhastakayit::hastaKarti()
{
    const qint64 patient = m_logic.currentPatient();
    if (patient <= 0)
        return;
    admission::showPatientCard(m_screens, patient);
    // The row is reloaded after showPatientCard returns, so changes made on the card appear in the
    // grid.
    m_logic.refreshCurrent();
}

void Fhastakayit::excel()
{
    if (!m_logic.hasRows())
        return;
    // An empty path means no file was chosen, and the export is skipped.
    const ExportTarget target = chooser(this, QStringLiteral("Hasta Listesi"));
    if (target.path.isEmpty())
        return;
    // exportTo fills error and detail when it fails, and both are passed on to showExportProblem.
    QString error, detail;
    bool ok = false;
    {
        // The progress window is scoped so it is gone before any message box appears.
        ProgressWindow wait(QStringLiteral("Hasta listesi aktarılıyor..."), this);
        const Progress step = wait.progress();
        ok = m_logic.exportTo(target.path, target.kind, step, &error, &detail);
    }
    if (!ok) {
        showExportProblem(m_s.messages, error, detail);
        return;
    }
    // The file opens only on confirmation, through QDesktopServices with the system's default
    // application for that file type.
    if (m_s.messages.confirm(QStringLiteral("Excel"),
                             QStringLiteral("Liste \"%1\" dosyasına aktarıldı. Dosya açılsın mı?").arg(target.path)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target.path));
}

} // namespace lists
