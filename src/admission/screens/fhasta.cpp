#include "fhasta.h"
#include "soyadliste.h"
#include "core/session.h"
#include "ui/databinder.h"
#include "ui/datasetgrid.h"
#include "ui/dbeditors.h"
#include "ui/keypreview.h"
#include "ui/messageservice.h"
#include "ui/numberformat.h"
#include "ui/screenregistry.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace admission {

namespace {

QStringList yakinlikItems()
{
    QStringList items = {"EŞİ", "KENDİ", "KIZI", "OĞLU", "ANNESİ", "BABASI",
                         QStringLiteral("0") + QString(10, ' ') + QStringLiteral("Kendisi")};
    auto coded = [&](int code, const QString& label) { items << QString::number(code) + QString(6, ' ') + label; };
    coded(100, "Eşi");
    coded(101, "2.Eşi");
    coded(102, "3.Eşi");
    for (int i = 1; i <= 9; ++i)
        coded(210 + i, QStringLiteral("%1.Erkek Çocuk").arg(i));
    for (int i = 1; i <= 9; ++i)
        coded(220 + i, QStringLiteral("%1.Kız Çocuk").arg(i));
    coded(300, "Anne");
    coded(400, "Baba");
    coded(500, "Üveybaba");
    coded(600, "Üveyanne");
    coded(700, "Kayınvalide");
    coded(800, "Kayınpeder");
    coded(900, "Büyükbaba");
    coded(901, "1.Torun");
    coded(902, "2.Torun");
    coded(903, "3.Torun");
    coded(999, "Büyükanne");
    return items;
}

QIcon swatch(std::optional<quint32> stored)
{
    QPixmap pm(16, 12);
    pm.fill(stored ? ui::colorFromStored(qlonglong(*stored)) : QColor(Qt::transparent));
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

const ui::NumberFormat kTotalFormat = ui::NumberFormat::parse(QStringLiteral(",0.00;-,0.00"));

} // namespace

Fhasta::Fhasta(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : ui::Screen(parent), m_s(session), m_screens(screens), m_logic(session)
{
    setObjectName(QStringLiteral("fhasta"));
    setWindowTitle(QStringLiteral("Hasta Kayıt / Kabul"));
    setEnterAsTab(true);
    resize(1180, 760);
    m_binder = new ui::DataBinder(m_logic.thastakabul, m_s.messages, this);

    // ---- patient block
    auto* patient = new QGroupBox(QStringLiteral("Hasta Bilgileri"), this);
    auto* pg = new QGridLayout(patient);
    buildPatientBlock(pg);

    // ---- visit and appointment blocks
    auto* visitBox = new QGroupBox(QStringLiteral("Geliş"), this);
    auto* vg = new QGridLayout(visitBox);
    auto* muatar = new ui::DbDateEdit(this);
    auto* saat = new ui::DbEdit(this);
    saat->setReadOnly(true);
    auto* servis = new ui::DbLookupCombo(this);
    servis->setLookup(&m_s.fveriler.tservis, QStringLiteral("SERVISNO"), QStringLiteral("SERVISADI"));
    auto* doktor = new ui::DbLookupCombo(this);
    doktor->setLookup(&m_logic.tdoktor, QStringLiteral("DOKTORNO"), QStringLiteral("DOKTOR"));
    auto* htip = new ui::DbComboBox(this);
    htip->setItems({"ACİL", "MUAYENE", "YATIŞ", "GÜNÜBİRLİK", "DIŞ TETKİK", "KONTROL", "DİŞ MUAYENE"});
    auto* randevu = new ui::DbCheckBox(QStringLiteral("Randevu"), this);
    // A time of day: "99:99" is refused like any impossible time.
    auto* rndSaat = new ui::DbTimeEdit(this);
    int row = 0;
    auto addV = [&](const QString& label, QWidget* w, const QString& field) {
        vg->addWidget(new QLabel(label, this), row, 0);
        vg->addWidget(w, row++, 1);
        m_binder->bind(dynamic_cast<ui::FieldEditor*>(w), field);
        m_editors.insert(field, w);
        w->setObjectName(field);
    };
    addV(QStringLiteral("Mua.Tar"), muatar, "HMUATAR");
    addV(QStringLiteral("Saat"), saat, "SAAT");
    addV(QStringLiteral("Poliklinik"), servis, "SERVISNO");
    addV(QStringLiteral("Doktor"), doktor, "DOKTORNO");
    addV(QStringLiteral("Geliş Tipi"), htip, "HTIP");
    addV(QString(), randevu, "RANDEVU");
    addV(QStringLiteral("Rnd. Saat"), rndSaat, "RANDEVUSAAT");
    rndSaat->setMaximumWidth(80);

    // ---- right-hand panel, read only
    auto* info = new QGroupBox(this);
    auto* ig = new QGridLayout(info);
    row = 0;
    for (auto [label, field] : {std::pair{"Geliş Sıra", "HASTASIRA"}, {"Takip No", "HPROVIZYONNO"},
                                {"Başvuru No", "SEVTAKIPNO"}, {"Ö. Fat Sıra", "HOZELFATNO"}}) {
        auto* e = new ui::DbEdit(this);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        ig->addWidget(new QLabel(QString::fromUtf8(label), this), row / 2, (row % 2) * 2);
        ig->addWidget(e, row / 2, (row % 2) * 2 + 1);
        ++row;
        m_binder->bind(e, QString::fromLatin1(field));
        m_editors.insert(QString::fromLatin1(field), e);
        e->setObjectName(QString::fromLatin1(field));
    }

    // ---- service picker
    m_hara = new QLabel(this);
    m_hara->setObjectName(QStringLiteral("hara"));
    m_hara->setMinimumHeight(20);
    m_hara->setFrameShape(QFrame::StyledPanel);
    m_secim = new QComboBox(this);
    m_secim->setObjectName(QStringLiteral("secim"));
    m_picker = new ui::DatasetGrid(m_logic.thizmet, this);
    m_picker->setObjectName(QStringLiteral("gthizmet"));
    // Number columns are as wide as the largest value their column holds.
    const QString widestMoney = ui::widestNumberText(18, 3, ui::NumberFormat::parse(QStringLiteral(",0.00")));
    const QString widestInteger = ui::widestNumberText(10, 0, {});
    ui::GridColumn fiyat = ui::GridColumn::text(QStringLiteral("OZELFIYAT"), QStringLiteral("Fiyat"), 80);
    fiyat.format = QStringLiteral(",0.00");
    fiyat.widest = widestMoney;
    fiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn pickerAdi = ui::GridColumn::text(QStringLiteral("HIZMETADI"), QStringLiteral("Adı"), 250);
    pickerAdi.stretch = true;
    m_picker->setColumns({ui::GridColumn::text(QStringLiteral("HIZMETKOD"), QStringLiteral("Kod"), 70), pickerAdi,
                          fiyat});
    m_picker->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_picker->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_picker->view()->horizontalHeader()->setStretchLastSection(true);
    m_picker->model()->setRowColor([this](const db::Dataset& ds, int r) {
        const auto c = m_logic.serviceTypeColour(ds.valueAt(r, ds.fieldIndex(QStringLiteral("HIZMETGRUPKOD"))));
        return c ? ui::colorFromStored(qlonglong(*c)) : QColor();
    });

    // ---- service lines
    m_lines = new ui::DatasetGrid(m_logic.tkabuldetay, this);
    m_lines->setObjectName(QStringLiteral("Gtdetay"));
    ui::GridColumn hfiyat = ui::GridColumn::text(QStringLiteral("HHASFIYAT"), QStringLiteral("H. Fiyat"), 80);
    hfiyat.format = QStringLiteral(",0.00");
    hfiyat.widest = widestMoney;
    ui::GridColumn hadet = ui::GridColumn::text(QStringLiteral("HADET"), QStringLiteral("H. Ad"), 45);
    hadet.widest = widestInteger;
    hadet.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn dr = ui::GridColumn::text(QStringLiteral("DOKTORNO"), QStringLiteral("Dr"), 45);
    dr.widest = widestInteger;
    ui::GridColumn linesAdi = ui::GridColumn::text(QStringLiteral("HIZMETADI"), QStringLiteral("Adı"), 260);
    linesAdi.stretch = true;
    hfiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_lines->setColumns({ui::GridColumn::text(QStringLiteral("HHIZMETKOD"), QStringLiteral("Kod"), 70),
                         linesAdi, hadet, hfiyat,
                         ui::GridColumn::text(QStringLiteral("HISLEMTAR"), QStringLiteral("İşlem Tarih"), 85), dr,
                         ui::GridColumn::text(QStringLiteral("KULADI"), QStringLiteral("Kullanıcı"), 80)});
    m_lines->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->view()->horizontalHeader()->setStretchLastSection(true);
    m_lines->model()->setRowColor([this](const db::Dataset& ds, int r) {
        const auto c = m_logic.serviceTypeColour(ds.valueAt(r, ds.fieldIndex(QStringLiteral("HHIZMETGRUPKOD"))));
        return c ? ui::colorFromStored(qlonglong(*c)) : QColor();
    });
    m_lines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* plan = menu.addAction(QStringLiteral("Randevu İşlemleri"));
        plan->setEnabled(m_screens.has(QStringLiteral("frandevuplan")));
        if (menu.exec(m_lines->view()->viewport()->mapToGlobal(pos)) == plan)
            openScreen(QStringLiteral("frandevuplan"));
    });

    // ---- buttons and totals
    auto* buttons = new QGridLayout;
    const QStringList captions = {"Kayıt (F1)", "Yeni (F2)", "Detay Sil", "Tümünü Sil", "Gelişler", "Epikriz"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b, i / 2, i % 2);
        m_buttons << b;
    }
    m_screenButtons.insert(button("Gelişler"), QStringLiteral("fhastagelis"));
    m_screenButtons.insert(button("Epikriz"), QStringLiteral("ficdkodgiris"));
    m_toplam = new QLineEdit(this);
    m_kdvToplam = new QLineEdit(this);
    for (QLineEdit* e : {m_toplam, m_kdvToplam}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    m_toplam->setObjectName(QStringLiteral("htoplam"));
    m_kdvToplam->setObjectName(QStringLiteral("hkdvtoplam"));
    auto* kuladi = new ui::DbEdit(this);
    kuladi->setReadOnly(true);
    kuladi->setFocusPolicy(Qt::NoFocus);
    m_binder->bind(kuladi, QStringLiteral("KULADI"));
    m_editors.insert(QStringLiteral("KULADI"), kuladi);
    auto* totals = new QGroupBox(this);
    auto* tg = new QGridLayout(totals);
    tg->addWidget(new QLabel(QStringLiteral("Toplam"), this), 0, 0);
    tg->addWidget(m_toplam, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Kdv'li Toplam"), this), 1, 0);
    tg->addWidget(m_kdvToplam, 1, 1);
    tg->addWidget(kuladi, 2, 1);

    // ---- layout
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    auto* visitColumn = new QVBoxLayout;
    visitColumn->addWidget(visitBox);
    visitColumn->addStretch();
    top->addWidget(patient, 3);
    top->addLayout(visitColumn, 2);
    left->addLayout(top);
    left->addWidget(m_lines, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(info);
    right->addWidget(m_hara);
    right->addWidget(m_secim);
    right->addWidget(m_picker, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(buttons);
    bottom->addWidget(totals);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // ---- events
    connect(button("Kayıt (F1)"), &QPushButton::clicked, this, [this] {
        if (m_binder->checkComplete())
            m_logic.kaydet();
    });
    connect(button("Yeni (F2)"), &QPushButton::clicked, &m_logic, &FhastaLogic::yeni);
    connect(button("Detay Sil"), &QPushButton::clicked, &m_logic, &FhastaLogic::deleteLine);
    connect(button("Tümünü Sil"), &QPushButton::clicked, &m_logic, &FhastaLogic::tumunuSil);
    connect(button("Gelişler"), &QPushButton::clicked, this, [this] {
        const QPoint at = pos() + QPoint(5, 330);
        openScreen(QStringLiteral("fhastagelis"), &at);
    });
    connect(button("Epikriz"), &QPushButton::clicked, this, &Fhasta::epikriz);
    connect(m_btnmesaj, &QToolButton::clicked, this, [this] { openScreen(QStringLiteral("fhastamesaj")); });
    for (QToolButton* b : std::as_const(m_searchButtons))
        connect(b, &QToolButton::clicked, this, [this] { openScreen(QStringLiteral("fhastaliste")); });
    connect(m_lines, &ui::DatasetGrid::rowDoubleClicked, this, [this] { openScreen(QStringLiteral("fhizmetdetay")); });
    connect(m_picker, &ui::DatasetGrid::rowDoubleClicked, this, [this] { m_logic.addLine(); });

    connect(m_hno, &QLineEdit::textEdited, &m_logic, &FhastaLogic::setHno);
    ui::onFocusOut(m_hno, [this] { m_logic.hnoLeft(); });
    ui::onFocusOut(editor("HTCKIMLIK"), [this] { m_logic.tcLeft(); });
    ui::onFocusOut(servis, [this] { m_logic.servisLeft(); });
    auto* il = static_cast<QComboBox*>(editor("HIL"));
    connect(il, &QComboBox::activated, this, [this] { m_logic.ilChosen(); });
    ui::onFocusOut(il, [this] { m_logic.ilChosen(); });
    editor("HILCE")->installEventFilter(this);
    // Closing the list with a choice applies it (the picker then takes the focus).
    connect(m_secim, &QComboBox::activated, this, [this](int index) { m_logic.applyGroupFilter(index); });
    m_secim->installEventFilter(this);

    connect(&m_logic, &FhastaLogic::stateChanged, this, &Fhasta::showState);
    connect(&m_logic, &FhastaLogic::groupFilterChanged, this, &Fhasta::fillGroupFilter);
    connect(&m_logic, &FhastaLogic::focusRequested, this, [this](FhastaField f) {
        if (QWidget* w = focusTarget(f))
            w->setFocus(Qt::OtherFocusReason);
    });
    buildArrowOrder();
    buildTabOrder();

    // The quick surname list drops down under "Soyadı" and goes away when
    // another field of the patient block or the services takes the focus.
    m_soyadliste = new Soyadliste(m_logic, editor("HSOYAD"), this);
    m_soyadliste->hideOnFocus({m_hno, editor("HTCKIMLIK"), editor("HAD"), editor("HBABAADI"), editor("HDOGTAR"),
                               editor("HDOGYER"), editor("HADRES"), editor("HIL"), m_picker->view(),
                               m_lines->view()});
    setQuickSurnameList(m_soyadliste->grid()->view());
    showState();
}

void Fhasta::buildPatientBlock(QGridLayout* g)
{
    auto upper = [this] {
        auto* e = new ui::DbEdit(this);
        e->setUpperCase(true);
        return e;
    };
    auto withSearch = [this](QWidget* w) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        auto* b = new QToolButton(box);
        b->setText(QStringLiteral("…"));
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(w, 1);
        h->addWidget(b);
        m_searchButtons << b;
        return box;
    };
    m_hno = new QLineEdit(this);
    m_hno->setObjectName(QStringLiteral("hno"));
    m_hno->setValidator(nullptr);
    auto* tc = new ui::DbEdit(this);
    tc->setPattern(QStringLiteral("[0-9]{5} [0-9]{6}"));
    auto* soyad = upper();
    auto* dogyer = new ui::DbLookupCombo(this);
    dogyer->setLookup(&m_s.fveriler.til, QStringLiteral("ILKOD"), QStringLiteral("ILAD"));
    auto* cinsiyet = new ui::DbComboBox(this);
    cinsiyet->setItems({"E", "B"});
    auto* yakinlik = new ui::DbComboBox(this);
    yakinlik->setItems(yakinlikItems());
    auto* sigorta = new ui::DbComboBox(this);
    sigorta->setItems({"", "ÇALIŞAN", "EMEKLİ", "SSK KURUM PERSONELİ", "DİĞER"});
    auto phone = [this] {
        auto* e = new ui::DbMaskEdit(this);
        e->setTelephoneMask();
        return e;
    };
    auto* ilWidget = new ui::DbLookupCombo(this);
    ilWidget->setLookup(&m_s.fveriler.til, QStringLiteral("ILKOD"), QStringLiteral("ILAD"));
    auto* ilce = new ui::DbLookupCombo(this);
    ilce->setLookup(&m_s.fveriler.tilce, QStringLiteral("ILCEKOD"), QStringLiteral("ILCEAD"));
    m_btnmesaj = new QToolButton(this);
    m_btnmesaj->setText(QStringLiteral("?"));
    m_btnmesaj->setObjectName(QStringLiteral("btnmesaj"));
    m_btnmesaj->setFocusPolicy(Qt::NoFocus);
    m_btnmesaj->setAutoFillBackground(true);

    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("H. Kayıt No"), this), row, 0);
    g->addWidget(withSearch(m_hno), row++, 1);
    auto add = [&](const QString& label, QWidget* w, const QString& field, QWidget* shown = nullptr) {
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(shown ? shown : w, row++, 1);
        m_binder->bind(dynamic_cast<ui::FieldEditor*>(w), field);
        m_editors.insert(field, w);
        w->setObjectName(field);
    };
    auto* tcRow = new QWidget(this);
    auto* tcLayout = new QHBoxLayout(tcRow);
    tcLayout->setContentsMargins(0, 0, 0, 0);
    tcLayout->addWidget(withSearch(tc), 1);
    tcLayout->addWidget(m_btnmesaj);
    add(QStringLiteral("T.C. Kim.No"), tc, "HTCKIMLIK", tcRow);
    add(QStringLiteral("Soyadı"), soyad, "HSOYAD", withSearch(soyad));
    add(QStringLiteral("Adı"), upper(), "HAD");
    add(QStringLiteral("Baba Adı"), upper(), "HBABAADI");
    add(QStringLiteral("Doğ. Tar"), new ui::DbDateEdit(this), "HDOGTAR");
    add(QStringLiteral("Doğ. Yer"), dogyer, "HDOGYER");
    add(QStringLiteral("Sicil No"), upper(), "HSICILNO");
    add(QStringLiteral("Kar No"), upper(), "HSERINO");
    add(QStringLiteral("Cn"), cinsiyet, "HCINSIYET");
    add(QStringLiteral("Yakınlık"), yakinlik, "HYAKINLIK");
    add(QStringLiteral("Sig. Türü"), sigorta, "HSIGORTADURUM");
    add(QStringLiteral("Ev Tel"), phone(), "HEVTEL");
    add(QStringLiteral("İş Tel"), phone(), "HISTEL");
    add(QStringLiteral("Cep Tel"), phone(), "HCEPTEL");
    add(QStringLiteral("Adres"), upper(), "HADRES");
    add(QStringLiteral("İl"), ilWidget, "HIL");
    add(QStringLiteral("İlçe"), ilce, "HILCE");
    cinsiyet->setMaximumWidth(60);
}

// Tab and Enter go through the fields as they stand on the screen, top to
// bottom in the patient block, then the visit block.
void Fhasta::buildTabOrder()
{
    QWidget* previous = m_hno;
    for (const char* f : {"HTCKIMLIK", "HSOYAD", "HAD", "HBABAADI", "HDOGTAR", "HDOGYER", "HSICILNO", "HSERINO",
                          "HCINSIYET", "HYAKINLIK", "HSIGORTADURUM", "HEVTEL", "HISTEL", "HCEPTEL", "HADRES", "HIL",
                          "HILCE", "HMUATAR", "SAAT", "SERVISNO", "DOKTORNO", "HTIP", "RANDEVU", "RANDEVUSAAT"}) {
        if (QWidget* w = editor(QString::fromLatin1(f))) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
}

void Fhasta::buildArrowOrder()
{
    auto e = [this](const char* f) { return editor(QString::fromLatin1(f)); };
    QWidget* picker = m_picker->view();
    m_arrows = {
        {m_hno, {picker, e("HTCKIMLIK")}},
        {e("HTCKIMLIK"), {m_hno, e("HSOYAD")}},
        {e("HSOYAD"), {e("HTCKIMLIK"), e("HAD")}},
        {e("HAD"), {e("HSOYAD"), e("HBABAADI")}},
        {e("HBABAADI"), {e("HAD"), e("HDOGTAR")}},
        {e("HDOGTAR"), {e("HBABAADI"), e("HDOGYER")}},
        {e("HSICILNO"), {e("HDOGYER"), e("HSERINO")}},
        {e("HSERINO"), {e("HSICILNO"), e("HCINSIYET")}},
        {e("HEVTEL"), {e("HSIGORTADURUM"), e("HISTEL")}},
        {e("HISTEL"), {e("HEVTEL"), e("HCEPTEL")}},
        {e("HCEPTEL"), {e("HISTEL"), nullptr}},
        {e("HADRES"), {nullptr, e("HIL")}},
        {e("HMUATAR"), {e("HADRES"), e("SERVISNO")}},
        {e("SAAT"), {e("HMUATAR"), e("DOKTORNO")}},
    };
}

QPushButton* Fhasta::button(const QString& caption) const
{
    for (QPushButton* b : m_buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

QWidget* Fhasta::focusTarget(FhastaField f) const
{
    switch (f) {
    case FhastaField::Hno: return m_hno;
    case FhastaField::Tckimlik: return editor("HTCKIMLIK");
    case FhastaField::Soyad: return editor("HSOYAD");
    case FhastaField::Ad: return editor("HAD");
    case FhastaField::Cinsiyet: return editor("HCINSIYET");
    case FhastaField::EvTel: return editor("HEVTEL");
    case FhastaField::MuaTar: return editor("HMUATAR");
    case FhastaField::Saat: return editor("SAAT");
    case FhastaField::Servis: return editor("SERVISNO");
    case FhastaField::Doktor: return editor("DOKTORNO");
    case FhastaField::GelisTipi: return editor("HTIP");
    case FhastaField::ServicePicker: return m_picker->view();
    case FhastaField::LinesGrid: return m_lines->view();
    }
    return nullptr;
}

void Fhasta::focusLines()
{
    // Back from a dialog over it: this window takes the keys again.
    activateWindow();
    m_lines->view()->setFocus();
}

void Fhasta::showExistingVisit(qint64 hastasira)
{
    m_logic.setExistingVisit(hastasira);
    m_screens.showModal(QStringLiteral("fhasta"));
}

// The widgets go first: while they are destroyed they still report leaving
// fields, and the logic they report to must still be there.
Fhasta::~Fhasta()
{
    // The focus leaves first, then the binder goes (it watches its editors'
    // focus and must not see one that is half destroyed), then the widgets.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    delete m_binder;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Fhasta::formShow()
{
    updateScreenButtons();
    m_logic.formShow();
}

void Fhasta::updateScreenButtons()
{
    for (auto it = m_screenButtons.cbegin(); it != m_screenButtons.cend(); ++it)
        it.key()->setEnabled(m_screens.has(it.value()));
    m_btnmesaj->setEnabled(m_screens.has(QStringLiteral("fhastamesaj")));
    for (QToolButton* b : std::as_const(m_searchButtons))
        b->setEnabled(m_screens.has(QStringLiteral("fhastaliste")));
}

void Fhasta::showState()
{
    if (m_hno->text() != m_logic.hno())
        m_hno->setText(m_logic.hno());
    m_toplam->setText(ui::formatDecimal(m_logic.toplam(), kTotalFormat));
    m_kdvToplam->setText(ui::formatDecimal(m_logic.kdvliToplam(), kTotalFormat));
    m_hara->setText(m_logic.hara());
    QPalette pal = m_btnmesaj->palette();
    pal.setColor(QPalette::Button, ui::colorFromStored(qlonglong(m_logic.noteColour())));
    m_btnmesaj->setPalette(pal);
    m_btnmesaj->setProperty("noteColour", m_logic.noteColour());
    editor("SERVISNO")->setEnabled(m_logic.pickersEnabled());
    editor("DOKTORNO")->setEnabled(m_logic.pickersEnabled());
}

void Fhasta::fillGroupFilter()
{
    const QSignalBlocker block(m_secim);
    const auto& entries = m_logic.groupFilter();
    if (m_secim->count() != entries.size()) {
        m_secim->clear();
        for (const GroupFilterEntry& e : entries)
            m_secim->addItem(swatch(e.colour), e.text, e.marker);
    } else {
        for (int i = 0; i < entries.size(); ++i) {
            m_secim->setItemIcon(i, swatch(entries[i].colour));
            m_secim->setItemText(i, entries[i].text);
            m_secim->setItemData(i, entries[i].marker);
        }
    }
    m_secim->setCurrentIndex(m_logic.groupFilterIndex());
}

void Fhasta::openScreen(const QString& name, const QPoint* at)
{
    QDialog* screen = m_screens.screen(name);
    if (!screen)
        return;
    if (at)
        screen->move(*at);
    m_screens.showModal(name);
}

void Fhasta::epikriz()
{
    const QVariant h = m_logic.visit(QStringLiteral("HASTASIRA"));
    if (h.isNull() || h.toLongLong() <= 0) {
        m_s.messages.warning(QStringLiteral("Uyarı!"), QStringLiteral("Hasta girişi kaydedilmemiş"));
        return;
    }
    openScreen(QStringLiteral("ficdkodgiris"));
}

bool Fhasta::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && key == Qt::Key_F1) {
        button("Kayıt (F1)")->click();
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F2) {
        m_logic.yeni();
        return true;
    }
    if (mods == Qt::AltModifier && key == Qt::Key_C) {
        m_logic.copyPatient();
        return true;
    }
    if (mods == Qt::AltModifier && key == Qt::Key_V) {
        m_logic.pastePatient();
        return true;
    }
    if (target == m_picker->view()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_logic.addLine();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            m_logic.searchKey({}, true);
            return true;
        }
        if ((mods & (Qt::ControlModifier | Qt::AltModifier)) == 0 && !e->text().isEmpty() && e->text()[0].isPrint()) {
            m_logic.searchKey(e->text());
            return true;
        }
        return false;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const auto it = m_arrows.constFind(target);
        if (it == m_arrows.cend())
            return false;
        QWidget* to = key == Qt::Key_Up ? it->first : it->second;
        if (key == Qt::Key_Down && target == editor("HSOYAD") && m_quickList && m_quickList->isVisible())
            to = m_quickList;
        if (to) {
            to->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    return false;
}

bool Fhasta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor("HILCE") && event->type() == QEvent::FocusIn) {
        m_logic.ilceEntered();
    } else if (watched == m_secim && event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the group filter applies it; opening its list is not leaving.
        m_logic.applyGroupFilter(m_secim->currentIndex());
    }
    return ui::Screen::eventFilter(watched, event);
}

void Fhasta::closeEvent(QCloseEvent* e)
{
    m_logic.close();
    ui::Screen::closeEvent(e);
}

} // namespace admission
