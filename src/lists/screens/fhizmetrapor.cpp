#include "src/lists/screens/fhizmetrapor.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/lists/screens/fhastakayit.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/numberformat.h"
#include "src/platform/ui/screennames.h"
#include <QApplication>
#include <QCheckBox>
#include <QHideEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

namespace {

namespace D = fields::HASTAKABULDETAY;
const QString kPol = QStringLiteral("lpol"), kGrup = QStringLiteral("lgrup"), kTur = QStringLiteral("ltur"),
              kHizmet = QStringLiteral("ehizmetler"), kKurumGrup = QStringLiteral("lkurumgrup"),
              kAmeliyat = QStringLiteral("chkameliyat"), kTar1 = QStringLiteral("tar1"), kTar2 = QStringLiteral("tar2"),
              kDoktor = QStringLiteral("ldoktor"), kGeltip = QStringLiteral("geltip");
const QString kCount = QStringLiteral(",0"), kAmount = QStringLiteral(",0.00");

ui::GridColumn number(const QString& field, const QString& title, const QString& format)
{
    ui::GridColumn c = ui::GridColumn::text(field, title, 90);
    c.format = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

void prepareGrid(ui::DatasetGrid* grid)
{
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

QVariant lookupValue(ui::Form& f, const QString& name) { return f.editorAs<ui::DbLookupCombo>(name)->fieldValue(); }

} // namespace

// ------------------------------------------------------------------ Fhizmetrapor

Fhizmetrapor::Fhizmetrapor(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fhizmetrapor, QStringLiteral("Hizmet Raporları"), {900, 620}, true}, parent),
      m_s(session), m_logic(own<FhizmetraporLogic>(session))
{
    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    form.addRows(
        fieldsGrid,
        {{.caption = QStringLiteral("Poliklinik"),
          .kind = Editor::Lookup,
          .lookup = {&session.fveriler.tservis, fields::TSERVIS::SERVISNO, fields::TSERVIS::SERVISADI},
          .name = kPol},
         {.caption = QStringLiteral("Hizmet Grupları"),
          .kind = Editor::Lookup,
          .lookup = {&m_logic.thizmetgrup, D::HHIZMETGRUPKOD, kGrupAdi},
          .name = kGrup},
         {.caption = QStringLiteral("Hizmet Grup Tür"),
          .kind = Editor::Lookup,
          .lookup = {&session.fveriler.thizmetturgrup, fields::HIZMETTURGRUP::ALTTURNO,
                     fields::HIZMETTURGRUP::ALTTURADI},
          .name = kTur},
         {.caption = QStringLiteral("Hizmetler"),
          .kind = Editor::Lookup,
          .lookup = {&m_logic.thizmetliste, D::HHIZMETKOD, D::HIZMETADI},
          .name = kHizmet},
         {.caption = QStringLiteral("Kurum"),
          .kind = Editor::Lookup,
          .lookup = {&m_logic.tkurumgrup, fields::TKURUMGRUP::KURUMGRUPNO, fields::TKURUMGRUP::KURUMGRUPADI},
          .name = kKurumGrup},
         {.caption = QString(), .kind = Editor::Check, .boxText = QStringLiteral("Ameliyatlar"), .name = kAmeliyat},
         {.caption = QStringLiteral("İşlem Tarihi"), .kind = Editor::Date, .name = kTar1},
         {.caption = QStringLiteral("/"), .kind = Editor::Date, .name = kTar2}},
        2);

    m_grid = new ui::DatasetGrid(m_logic.trapor, this);
    m_grid->setObjectName(QStringLiteral("grapor"));
    ui::GridColumn ad = ui::GridColumn::text(D::HIZMETADI, QStringLiteral("Hizmet Adı"), 260);
    ad.stretch = true;
    m_grid->setColumns({ui::GridColumn::text(D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 90), ad,
                        number(kVezneAdet, QStringLiteral("V. Adet"), kCount),
                        number(kVezneFiyat, QStringLiteral("Vezne Top."), kAmount)});
    m_grid->setFooter(2, {ui::FooterKind::Sum, kCount});
    m_grid->setFooter(3, {ui::FooterKind::Sum, kAmount});
    prepareGrid(m_grid);

    m_bul = new QPushButton(QStringLiteral("Bul"), this);
    m_temizle = new QPushButton(QStringLiteral("Temizle"), this);
    m_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    layout->addLayout(ui::buttonRow({m_bul, m_temizle, m_yazdir, m_cikis}));
    layout->addWidget(m_grid, 1);

    connect(m_bul, &QPushButton::clicked, this, &Fhizmetrapor::bul);
    connect(m_temizle, &QPushButton::clicked, this, [this] {
        m_logic.temizle();
        this->form().editor(kPol)->setFocus();
    });
    connect(m_yazdir, &QPushButton::clicked, this, [this] {
        if (!m_logic.hasRows())
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Yazıcı")), &QAction::triggered, this, &Fhizmetrapor::yazici);
        connect(menu.addAction(QStringLiteral("Xml Kaydet")), &QAction::triggered, this, &Fhizmetrapor::xmlKaydet);
        menu.exec(QCursor::pos());
    });
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &FhizmetraporLogic::filterChanged, this, &Fhizmetrapor::showFilter);
}

void Fhizmetrapor::readFilter()
{
    ServiceFilter& f = m_logic.filter;
    f.poliklinik = lookupValue(form(), kPol);
    f.grup = lookupValue(form(), kGrup);
    f.tur = lookupValue(form(), kTur);
    f.hizmet = lookupValue(form(), kHizmet).toString();
    f.kurumgrup = lookupValue(form(), kKurumGrup);
    f.ameliyat = form().editorAs<QCheckBox>(kAmeliyat)->isChecked();
    f.tar1 = form().editorAs<ui::DbDateEdit>(kTar1)->date();
    f.tar2 = form().editorAs<ui::DbDateEdit>(kTar2)->date();
}

void Fhizmetrapor::showFilter()
{
    const ServiceFilter& f = m_logic.filter;
    form().editorAs<ui::DbLookupCombo>(kPol)->setFieldValue(f.poliklinik);
    form().editorAs<ui::DbLookupCombo>(kGrup)->setFieldValue(f.grup);
    form().editorAs<ui::DbLookupCombo>(kTur)->setFieldValue(f.tur);
    form().editorAs<ui::DbLookupCombo>(kHizmet)->setFieldValue(f.hizmet.isEmpty() ? QVariant() : QVariant(f.hizmet));
    form().editorAs<ui::DbLookupCombo>(kKurumGrup)->setFieldValue(f.kurumgrup);
    form().editorAs<QCheckBox>(kAmeliyat)->setChecked(f.ameliyat);
    form().editorAs<ui::DbDateEdit>(kTar1)->setDate(f.tar1);
    form().editorAs<ui::DbDateEdit>(kTar2)->setDate(f.tar2);
}

void Fhizmetrapor::formShow()
{
    m_logic.formShow();
    form().editor(kPol)->setFocus();
}

void Fhizmetrapor::hideEvent(QHideEvent* e)
{
    readFilter();
    m_logic.formClose();
    ui::Screen::hideEvent(e);
}

bool Fhizmetrapor::formKeyDown(QWidget* target, QKeyEvent* e) { return clearChooserKey(target, e); }

void Fhizmetrapor::bul()
{
    readFilter();
    m_logic.bul();
}

void Fhizmetrapor::yazici()
{
    if (!m_logic.hasRows())
        return;
    std::unique_ptr<report::MemoryTable> rows = m_logic.printRows();
    report::DatasetTable firma(m_s.fveriler.tfirma);
    report::DataSources sources;
    sources.add(QStringLiteral("hizmetrapor"), rows.get());
    sources.add(QStringLiteral("firma"), &firma);
    showListReport(this, m_s.messages, m_logic.layout(), sources);
}

void Fhizmetrapor::xmlKaydet()
{
    if (!m_logic.hasRows())
        return;
    const ExportTarget target = chooser(this, QStringLiteral("Hizmet Raporu"));
    if (target.path.isEmpty())
        return;
    QString error, detail;
    if (!m_logic.exportTo(target.path, target.kind, &error, &detail)) {
        if (detail.isEmpty())
            m_s.messages.warning(QStringLiteral("Uyarı"), error);
        else
            m_s.messages.failure(error, detail);
    }
}

// ------------------------------------------------------------- Fhizmethastarapor

Fhizmethastarapor::Fhizmethastarapor(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::fhizmethastarapor, QStringLiteral("Hizmet / Hasta Raporu"), {1000, 640}, true}, parent),
      m_s(session), m_logic(own<FhizmethastaraporLogic>(session))
{
    auto* fieldsGrid = new QGridLayout;
    ui::Form& form = makeForm(nullptr, session.messages);
    using ui::Editor;
    QStringList types = FhizmethastaraporLogic::gelisTipleri();
    form.addRows(
        fieldsGrid,
        {{.caption = QStringLiteral("Hizmet Grupları"),
          .kind = Editor::Lookup,
          .lookup = {&m_logic.thizmetgrup, D::HHIZMETGRUPKOD, kGrupAdi},
          .name = kGrup},
         {.caption = QStringLiteral("Hizmet Grup Tür"),
          .kind = Editor::Lookup,
          .lookup = {&session.fveriler.thizmetturgrup, fields::HIZMETTURGRUP::ALTTURNO,
                     fields::HIZMETTURGRUP::ALTTURADI},
          .name = kTur},
         {.caption = QStringLiteral("Hizmetler"), .upper = true, .maxLength = 20, .name = kHizmet},
         {.caption = QStringLiteral("Doktor"),
          .kind = Editor::Lookup,
          .lookup = {&m_logic.tdoktor, fields::TDOKTOR::DOKTORNO, kDoktorAd},
          .name = kDoktor},
         {.caption = QStringLiteral("Geliş Tipi"), .kind = Editor::Combo, .items = types, .name = kGeltip},
         {.caption = QString(), .kind = Editor::Check, .boxText = QStringLiteral("Ameliyatlar"), .name = kAmeliyat},
         {.caption = QStringLiteral("İşlem Tarihi"), .kind = Editor::Date, .name = kTar1},
         {.caption = QStringLiteral("/"), .kind = Editor::Date, .name = kTar2}},
        2);

    m_grid = new ui::DatasetGrid(m_logic.trapor, this);
    m_grid->setObjectName(QStringLiteral("grapor"));
    ui::GridColumn ad = ui::GridColumn::text(D::HIZMETADI, QStringLiteral("Hizmet Adı"), 220);
    ad.stretch = true;
    m_grid->setColumns({ui::GridColumn::text(fields::HASTAKABUL::HASTASIRA, QStringLiteral("Geliş Sıra"), 70),
                        ui::GridColumn::text(kAdSoy, QStringLiteral("Ad Soyad"), 160),
                        ui::GridColumn::text(D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 80), ad,
                        number(kKurumAdet, QStringLiteral("K. Adet"), kCount),
                        number(kKurumFiyat, QStringLiteral("Kurum Top."), kAmount),
                        number(kVezneAdet, QStringLiteral("V. Adet"), kCount),
                        number(kVezneFiyat, QStringLiteral("Vezne Top."), kAmount)});
    prepareGrid(m_grid);
    // The totals come from one query over the same lines, so the grid need not read every row.
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("toplamlar"));
    m_hsayi = new QLabel(this);
    m_hsayi->setObjectName(QStringLiteral("hsayi"));

    m_bul = new QPushButton(QStringLiteral("Bul"), this);
    m_temizle = new QPushButton(QStringLiteral("Temizle"), this);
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
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(m_bul, &QPushButton::clicked, this, &Fhizmethastarapor::bul);
    connect(m_temizle, &QPushButton::clicked, this, [this] {
        m_logic.temizle();
        this->form().editor(kGrup)->setFocus();
    });
    connect(m_yazdir, &QPushButton::clicked, this, &Fhizmethastarapor::yazdir);
    connect(m_cikis, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_logic, &FhizmethastaraporLogic::filterChanged, this, &Fhizmethastarapor::showFilter);
}

void Fhizmethastarapor::readFilter()
{
    ServiceFilter& f = m_logic.filter;
    f.grup = lookupValue(form(), kGrup);
    f.tur = lookupValue(form(), kTur);
    f.hizmet = form().editorAs<QLineEdit>(kHizmet)->text().trimmed();
    f.doktor = lookupValue(form(), kDoktor);
    f.geltip = form().editorAs<ui::DbComboBox>(kGeltip)->fieldValue().toString();
    f.ameliyat = form().editorAs<QCheckBox>(kAmeliyat)->isChecked();
    f.tar1 = form().editorAs<ui::DbDateEdit>(kTar1)->date();
    f.tar2 = form().editorAs<ui::DbDateEdit>(kTar2)->date();
}

void Fhizmethastarapor::showFilter()
{
    const ServiceFilter& f = m_logic.filter;
    form().editorAs<ui::DbLookupCombo>(kGrup)->setFieldValue(f.grup);
    form().editorAs<ui::DbLookupCombo>(kTur)->setFieldValue(f.tur);
    form().editorAs<QLineEdit>(kHizmet)->setText(f.hizmet);
    form().editorAs<ui::DbLookupCombo>(kDoktor)->setFieldValue(f.doktor);
    form().editorAs<ui::DbComboBox>(kGeltip)->setFieldValue(f.geltip.isEmpty() ? QVariant() : QVariant(f.geltip));
    form().editorAs<QCheckBox>(kAmeliyat)->setChecked(f.ameliyat);
    form().editorAs<ui::DbDateEdit>(kTar1)->setDate(f.tar1);
    form().editorAs<ui::DbDateEdit>(kTar2)->setDate(f.tar2);
    showTotals();
}

void Fhizmethastarapor::formShow()
{
    m_logic.formShow();
    form().editor(kGrup)->setFocus();
}

void Fhizmethastarapor::hideEvent(QHideEvent* e)
{
    readFilter();
    m_logic.formClose();
    ui::Screen::hideEvent(e);
}

bool Fhizmethastarapor::formKeyDown(QWidget* target, QKeyEvent* e) { return clearChooserKey(target, e); }

void Fhizmethastarapor::bul()
{
    readFilter();
    if (!m_logic.bul())
        return;
    showTotals();
    // The first screenful is on the screen before the count and totals are read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_logic.summarize();
    showTotals();
}

void Fhizmethastarapor::showTotals()
{
    m_hsayi->setText(m_logic.hsayi());
    if (m_logic.hsayi().isEmpty()) {
        m_totals->clear();
        return;
    }
    const ServiceTotals& t = m_logic.totals();
    const auto count = ui::NumberFormat::parse(kCount), amount = ui::NumberFormat::parse(kAmount);
    m_totals->setText(
        QStringLiteral("K. Adet: %1   Kurum Top.: %2   V. Adet: %3   Vezne Top.: %4")
            .arg(ui::formatDecimal(db::Decimal::fromInt(t.kurumAdet), count), ui::formatDecimal(t.kurumFiyat, amount),
                 ui::formatDecimal(db::Decimal::fromInt(t.vezneAdet), count), ui::formatDecimal(t.vezneFiyat, amount)));
}

void Fhizmethastarapor::yazdir()
{
    if (!m_logic.hasRows())
        return;
    std::unique_ptr<report::MemoryTable> rows;
    {
        ProgressWindow wait(QStringLiteral("Rapor hazırlanıyor..."), this);
        rows = m_logic.printRows(wait.progress());
    }
    if (!rows)
        return;
    report::DatasetTable firma(m_s.fveriler.tfirma);
    report::DataSources sources;
    sources.add(QStringLiteral("hizmethastarapor"), rows.get());
    sources.add(QStringLiteral("firma"), &firma);
    showListReport(this, m_s.messages, m_logic.layout(), sources);
}

} // namespace lists
