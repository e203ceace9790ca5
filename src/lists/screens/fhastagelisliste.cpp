/*
 * A maximised search screen over patient visits. The user types filters into the form; bul copies
 * them into the logic's VisitFilter and runs the search, and the results fill the thastagelisliste
 * grid. readFilter and showFilter move values between the editors and the filter in both
 * directions, and showFilter runs whenever the logic emits filterChanged. The buttons open the
 * current visit in the admission screen fhasta, show the patient card, print, or fetch online
 * protocol numbers for one row or for all rows. Showing and hiding this screen both put fhasta
 * into NewVisit mode, and the row counter follows the dataset's open, close and fetch signals.
 */
#include "src/lists/screens/fhastagelisliste.h"
#include "fields.h"
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/fhastadetay.h"
#include "src/core/session.h"
#include "src/lists/screens/listscreenkit.h"
#include "src/onlineprotocol/screens/servicewaitdialog.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"
#include <QHideEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace lists {

namespace {

namespace H = fields::HASTAKABUL;

// A visit that carries an appointment time.
bool hasAppointment(const db::Dataset& ds, int row)
{
    // This is a string comparison against "0": an empty or null time gives "", which sorts before
    // "0" and does not count. "0" alone is equal, so it is false. "09:30" is true because "0" is a
    // prefix of it.
    return ds.valueAt(row, ds.fieldIndex(H::RANDEVUSAAT)).toString() > QStringLiteral("0");
}

// White bold text on the highlighted rows (the model gives their background).
class AppointmentRowDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the dataset, so the dataset must outlive it.
    AppointmentRowDelegate(db::Dataset& ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The open and row-count checks come first, so hasAppointment never reads from a closed
        // dataset or from a row past its end, for example during a repaint while the dataset is
        // closing.
        if (m_ds.isOpen() && index.row() < m_ds.rowCount() && hasAppointment(m_ds, index.row())) {
            option->palette.setColor(QPalette::Text, Qt::white);
            option->font.setBold(true);
        }
    }

private:
    db::Dataset& m_ds;
};

// These are the object names of the filter editors. addRows, readFilter, showFilter, the arrow
// order and the date buttons all find editors by these names, so each must stay identical
// everywhere it is used.
const QString kHno = QStringLiteral("hno"), kPrtno = QStringLiteral("prtno"), kTcno = QStringLiteral("tcno"),
              kSoyad = QStringLiteral("soyad"), kAd = QStringLiteral("ad"), kPol = QStringLiteral("poliklinik"),
              kTar1 = QStringLiteral("tar1"), kTar2 = QStringLiteral("tar2");

} // namespace

Fhastagelisliste::Fhastagelisliste(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : ListScreen({screenname::fhastagelisliste, QStringLiteral("Hasta Hareket İşlemleri"), {1100, 700}, true}, session,
                 parent),
      m_screens(screens)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The "Sil" and "Bugün" buttons share one widget so they can be passed as the trailing part of
    // the first date row.
    auto* tarButtons = new QWidget(this);
    auto* tarRow = new QHBoxLayout(tarButtons);
    tarRow->setContentsMargins(0, 0, 0, 0);
    auto* tarSil = new QToolButton(tarButtons);
    tarSil->setText(QStringLiteral("Sil"));
    auto* tarBugun = new QToolButton(tarButtons);
    tarBugun->setText(QStringLiteral("Bugün"));
    tarRow->addWidget(tarSil);
    tarRow->addWidget(tarBugun);

    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    // The text fields are upper-cased and length-limited. The Poliklinik lookup shows SERVISADI
    // but holds SERVISNO from the session's tservis dataset, and readFilter reads that value.
    form.addRows(fieldsGrid,
                 {{.caption = QStringLiteral("H. Kayıt No"), .upper = true, .maxLength = 12, .name = kHno},
                  {.caption = QStringLiteral("Geliş Sıra"), .upper = true, .maxLength = 12, .name = kPrtno},
                  {.caption = QStringLiteral("T.C. Kim.No"), .upper = true, .maxLength = 15, .name = kTcno},
                  {.caption = QStringLiteral("Soyadı"), .upper = true, .maxLength = 30, .name = kSoyad},
                  {.caption = QStringLiteral("Adı"), .upper = true, .maxLength = 30, .name = kAd},
                  {.caption = QStringLiteral("Poliklinik"),
                   .kind = Editor::Lookup,
                   .lookup = {&session.fveriler.tservis, fields::TSERVIS::SERVISNO, fields::TSERVIS::SERVISADI},
                   .name = kPol},
                  {.caption = QStringLiteral("Tarih"), .kind = Editor::Date, .trailing = tarButtons, .name = kTar1},
                  {.caption = QStringLiteral("/"), .kind = Editor::Date, .name = kTar2}},
                 4);
    // "Sil" empties the first date by setting a null QDate, and "Bugün" sets it to today. Both act
    // only on tar1; tar2 is left as it is.
    connect(tarSil, &QToolButton::clicked, this, [this] { this->form().editorAs<ui::DbDateEdit>(kTar1)->setDate({}); });
    connect(tarBugun, &QToolButton::clicked, this,
            [this] { this->form().editorAs<ui::DbDateEdit>(kTar1)->setDate(QDate::currentDate()); });
    // Each entry maps an editor to its previous and next editor for the arrow keys, and nullptr
    // ends the chain at the first and last field. kPol appears only as a neighbour and has no
    // entry of its own.
    auto w = [&form](const QString& n) { return form.editor(n); };
    setArrowOrder({{w(kHno), {nullptr, w(kPrtno)}},
                   {w(kPrtno), {w(kHno), w(kTcno)}},
                   {w(kTcno), {w(kPrtno), w(kSoyad)}},
                   {w(kSoyad), {w(kTcno), w(kAd)}},
                   {w(kAd), {w(kSoyad), w(kPol)}},
                   {w(kTar1), {w(kPol), w(kTar2)}},
                   {w(kTar2), {w(kTar1), nullptr}}});

    m_grid = new ui::DatasetGrid(m_logic.thastagelisliste, this);
    m_grid->setObjectName(QStringLiteral("gliste"));
    ui::GridColumn dogyer = ui::GridColumn::text(H::HDOGYER, QStringLiteral("Doğum Yeri"), 100);
    dogyer.kind = ui::ColumnKind::Lookup;
    dogyer.lookup = &session.fveriler.til;
    dogyer.keyField = fields::TIL::ILKOD;
    dogyer.displayField = fields::TIL::ILAD;
    // The protocol button column must be the thirteenth in the list, at zero-based index 12, to
    // match kOnlinePrtColumn. Counting from Hasta No at 0, Doğum Yeri is 9, Rnd Saat is 11 and prt
    // is 12.
    ui::GridColumn prt = ui::GridColumn::text(kOnlinePrt, QStringLiteral("Online Prt"), 130);
    prt.kind = ui::ColumnKind::Button;
    m_grid->setColumns({ui::GridColumn::text(H::HASTANO, QStringLiteral("Hasta No"), 70),
                        ui::GridColumn::text(H::HASTASIRA, QStringLiteral("Geliş Sıra"), 70),
                        ui::GridColumn::text(H::HMUATAR, QStringLiteral("Mua. Tar."), 95),
                        ui::GridColumn::text(H::HSOYAD, QStringLiteral("Soyad"), 110),
                        ui::GridColumn::text(H::HAD, QStringLiteral("Ad"), 100),
                        ui::GridColumn::text(H::HTCKIMLIK, QStringLiteral("TC. Kimlik"), 115),
                        ui::GridColumn::text(kServis, QStringLiteral("Servis"), 130),
                        ui::GridColumn::text(H::HBABAADI, QStringLiteral("Baba Adı"), 90),
                        ui::GridColumn::text(H::HDOGTAR, QStringLiteral("Doğum Tar."), 95), dogyer,
                        ui::GridColumn::text(H::HTIP, QStringLiteral("Geliş"), 110),
                        ui::GridColumn::text(H::RANDEVUSAAT, QStringLiteral("Rnd Saat"), 60), prt});
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    // The model gives appointment rows a background of QColor(128, 128, 255) and gives other rows
    // an invalid QColor. The delegate set next adds white bold text to the same rows.
    m_grid->model()->setRowColor(
        [](const db::Dataset& ds, int row) { return hasAppointment(ds, row) ? QColor(128, 128, 255) : QColor(); });
    m_grid->view()->setItemDelegate(new AppointmentRowDelegate(m_logic.thastagelisliste, m_grid->view()));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("kayitsayisi"));

    m_gelis = new QPushButton(QStringLiteral("Hasta Geliş"), this);
    m_kart = new QPushButton(QStringLiteral("Hasta Kartı"), this);
    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    m_toplu = new QPushButton(QStringLiteral("Toplu Prv Al"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    // m_bul and m_temizle come from ListScreen and share one button row with this screen's own
    // buttons.
    layout->addLayout(ui::buttonRow({m_bul, m_temizle, m_gelis, m_kart, m_yazdir, m_toplu}));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);

    connect(m_bul, &QPushButton::clicked, this, &Fhastagelisliste::bul);
    connect(m_temizle, &QPushButton::clicked, &m_logic, &FhastagelislisteLogic::temizle);
    connect(m_gelis, &QPushButton::clicked, this, &Fhastagelisliste::hastaGelis);
    connect(m_kart, &QPushButton::clicked, this, &Fhastagelisliste::hastaKarti);
    connect(m_yazdir, &QPushButton::clicked, this, &Fhastagelisliste::yazdir);
    connect(m_toplu, &QPushButton::clicked, this, &Fhastagelisliste::topluProtokol);
    // Double-clicking a row does the same as the "Hasta Geliş" button.
    connect(m_grid, &ui::DatasetGrid::rowDoubleClicked, this, &Fhastagelisliste::hastaGelis);
    connect(m_grid, &ui::DatasetGrid::buttonClicked, this, [this](int row, int column) {
        // Button clicks in any column other than kOnlinePrtColumn are ignored.
        if (column != kOnlinePrtColumn)
            return;
        // The wait dialog lives on the stack only while protocolForRow runs and is passed to it by
        // pointer.
        onlineprotocol::ServiceWaitDialog wait(this);
        m_logic.protocolForRow(row, &wait);
    });
    connect(&m_logic, &FhastagelislisteLogic::filterChanged, this, &Fhastagelisliste::showFilter);
    // The counter is refreshed on open, on close and after each further fetch, so it keeps up as
    // more rows load while the user scrolls.
    connect(&m_logic.thastagelisliste, &db::Dataset::opened, this, &Fhastagelisliste::updateCount);
    connect(&m_logic.thastagelisliste, &db::Dataset::closed, this, &Fhastagelisliste::updateCount);
    connect(&m_logic.thastagelisliste, &db::Dataset::rowsFetched, this, &Fhastagelisliste::updateCount);
}

void Fhastagelisliste::readFilter()
{
    VisitFilter& f = m_logic.filter;
    readTexts(form(), {{kHno, &f.hno}, {kPrtno, &f.prtno}, {kTcno, &f.tcno}, {kSoyad, &f.soyad}, {kAd, &f.ad}});
    f.poliklinik = form().editorAs<ui::DbLookupCombo>(kPol)->fieldValue();
    f.tar1 = form().editorAs<ui::DbDateEdit>(kTar1)->date();
    f.tar2 = form().editorAs<ui::DbDateEdit>(kTar2)->date();
}

void Fhastagelisliste::showFilter()
{
    VisitFilter& f = m_logic.filter;
    showTexts(form(), {{kHno, &f.hno}, {kPrtno, &f.prtno}, {kTcno, &f.tcno}, {kSoyad, &f.soyad}, {kAd, &f.ad}});
    form().editorAs<ui::DbLookupCombo>(kPol)->setFieldValue(f.poliklinik);
    form().editorAs<ui::DbDateEdit>(kTar1)->setDate(f.tar1);
    form().editorAs<ui::DbDateEdit>(kTar2)->setDate(f.tar2);
}

void Fhastagelisliste::formShow()
{
    // fhasta is set to NewVisit mode before the list loads, but only when that screen is
    // registered; screenAs gives null otherwise and this step is skipped.
    if (auto* fhasta = m_screens.screenAs<admission::Fhasta>(screenname::fhasta))
        fhasta->logic().setMode(admission::FhastaLogic::Mode::NewVisit);
    m_logic.formShow();
    form().editor(kHno)->setFocus();
}

void Fhastagelisliste::hideEvent(QHideEvent* e)
{
    // Hiding the list also sets fhasta to NewVisit mode, however this screen is closed.
    if (auto* fhasta = m_screens.screenAs<admission::Fhasta>(screenname::fhasta))
        fhasta->logic().setMode(admission::FhastaLogic::Mode::NewVisit);
    ListScreen::hideEvent(e);
}

void Fhastagelisliste::bul()
{
    readFilter();
    // Focus moves to the grid only when bul reports success; otherwise it stays in the filter
    // fields.
    if (m_logic.bul())
        m_grid->view()->setFocus();
}

void Fhastagelisliste::updateCount()
{
    const db::Dataset& ds = m_logic.thastagelisliste;
    // A closed dataset counts as zero rows.
    const int rows = ds.isOpen() ? ds.rowCount() : 0;
    // When more rows can still be fetched, the count is a lower bound and gets a "+". For example,
    // 200 rows loaded from a longer result shows "Listelenen: 200+ geliş".
    m_count->setText(ds.isOpen() && ds.canFetchMore() ? QStringLiteral("Listelenen: %1+ geliş (liste kaydırdıkça "
                                                                       "devam eder)")
                                                            .arg(rows)
                                                      : QStringLiteral("Listelenen: %1 geliş").arg(rows));
}

void Fhastagelisliste::hastaGelis()
{
    const qint64 visit = m_logic.currentVisit();
    auto* fhasta = m_screens.screenAs<admission::Fhasta>(screenname::fhasta);
    // A visit id of zero or less means there is no current row. Nothing happens in that case, nor
    // when fhasta is not registered.
    if (visit <= 0 || !fhasta)
        return;
    // The visit is set on fhasta's logic before the modal show, so the screen opens already
    // holding it.
    fhasta->logic().setExistingVisit(visit);
    m_screens.showModal(screenname::fhasta);
}

void Fhastagelisliste::hastaKarti()
{
    // The card opens only for a positive patient id, which is what currentPatient gives when a row
    // is current.
    if (const qint64 patient = m_logic.currentPatient(); patient > 0)
        admission::showPatientCard(m_screens, patient);
}

void Fhastagelisliste::yazdir()
{
    // printList receives a callback that produces the rows through the logic while reporting
    // progress to step, together with the fixed layout from FhastagelislisteLogic.
    if (m_logic.hasRows())
        printList(
            this, m_s, QStringLiteral("thastagelisliste"),
            [this](const Progress& step) { return m_logic.printRows(step); }, FhastagelislisteLogic::printLayout());
}

void Fhastagelisliste::topluProtokol()
{
    if (!m_logic.hasRows())
        return;
    BulkProtocolResult r;
    {
        // The progress window is scoped so it closes before the summary message appears.
        ProgressWindow wait(QStringLiteral("Online protokol numaraları alınıyor..."), this);
        r = m_logic.protocolForAll(&wait, wait.progress());
    }
    // summary turns the collected BulkProtocolResult into the text of the message.
    m_s.messages.information(QStringLiteral("Toplu Protokol"), FhastagelislisteLogic::summary(r));
}

} // namespace lists
