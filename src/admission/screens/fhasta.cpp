/*
 * Builds the admission screen's widgets and passes every user action to FhastaLogic, which holds
 * the visit data and makes the decisions. The constructor lays out the patient, visit and
 * read-only blocks through a Form bound to the logic's visit dataset. It builds the service picker
 * and service-line grids, then wires buttons, focus-out handlers and keys to logic calls. The
 * logic answers through stateChanged, groupFilterChanged and focusRequested, which refresh the
 * number, totals, search label, note-button colour and group filter, or move the focus. Other
 * screens are opened by name through the registry, and their buttons are enabled only while those
 * names are registered.
 */
#include "src/admission/screens/fhasta.h"
#include "src/admission/screens/soyadliste.h"
#include "src/core/session.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/numberformat.h"
#include "src/platform/ui/screennames.h"
#include "src/platform/ui/screenregistry.h"
#include "src/platform/ui/typeaheadkeys.h"
#include "src/admission/admissionsql.h"
#include "fields.h"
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

// The first six entries are bare words. The rest join a code and a label with spaces between them,
// ten after "0" and six after the three-digit codes. For example, coded(211, "1.Erkek Çocuk")
// yields "211      1.Erkek Çocuk". That makes 39 entries in all.
QStringList yakinlikItems()
{
    QStringList items = {"EŞİ",
                         "KENDİ",
                         "KIZI",
                         "OĞLU",
                         "ANNESİ",
                         "BABASI",
                         QStringLiteral("0") + QString(10, ' ') + QStringLiteral("Kendisi")};
    auto coded = [&](int code, const QString& label) { items << QString::number(code) + QString(6, ' ') + label; };
    coded(100, "Eşi");
    coded(101, "2.Eşi");
    coded(102, "3.Eşi");
    // Codes 211 to 219 carry their ordinal 1 to 9 in the label. The next loop does the same for
    // 221 to 229.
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

// The icon is 16 by 12 pixels, filled with the stored colour, or left transparent when there is
// none. drawRect(0, 0, 15, 11) outlines the outermost pixel ring, so an empty swatch still shows
// as a grey frame.
QIcon swatch(std::optional<quint32> stored)
{
    QPixmap pm(16, 12);
    pm.fill(stored ? ui::colorFromStored(qlonglong(*stored)) : QColor(Qt::transparent));
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

// Shared by both total boxes, so Toplam and Kdv'li Toplam are always formatted alike.
const ui::NumberFormat kTotalFormat = ui::NumberFormat::parse(QStringLiteral(",0.00;-,0.00"));

} // namespace

// The order of steps matters. Editors exist only after form.addRows, and connectEvents,
// buildArrowOrder and Soyadliste look them up with editor(). buildGrids and buildButtonsAndTotals
// create the grids and buttons that the layout and connectEvents use.
Fhasta::Fhasta(core::Session& session, ui::ScreenRegistry& screens, QWidget* parent)
    : ui::Screen({screenname::fhasta, QStringLiteral("Hasta Kayıt / Kabul"), {1180, 760}, true}, parent), m_s(session),
      m_screens(screens), m_logic(own<FhastaLogic>(session))
{
    namespace V = fields::HASTAKABUL;
    using ui::Editor;
    // Every row added through this form is bound to the logic's visit dataset, and its messages go
    // through the session.
    ui::Form& form = makeForm(&m_logic.thastakabul, m_s.messages);

    // ---- patient block; Tab and Enter go through the fields as they stand
    m_hno = new QLineEdit(this);
    m_hno->setObjectName(QStringLiteral("hno"));
    // The note button trails the T.C. field. NoFocus keeps it out of the Tab path. Auto-fill makes
    // the Button colour that showState puts into its palette actually paint.
    m_btnmesaj = new QToolButton(this);
    m_btnmesaj->setText(QStringLiteral("?"));
    m_btnmesaj->setObjectName(QStringLiteral("btnmesaj"));
    m_btnmesaj->setFocusPolicy(Qt::NoFocus);
    m_btnmesaj->setAutoFillBackground(true);
    // One province lookup serves both birthplace and province.
    const ui::Lookup provinces{&m_s.fveriler.til, fields::TIL::ILKOD, fields::TIL::ILAD};
    const QStringList sigorta = {"", "ÇALIŞAN", "EMEKLİ", "SSK KURUM PERSONELİ", "DİĞER"};
    auto* patient = new QGroupBox(QStringLiteral("Hasta Bilgileri"), this);
    form.addRows(
        new QGridLayout(patient),
        {
            {.caption = QStringLiteral("H. Kayıt No"), .kind = Editor::Widget, .search = true, .widget = m_hno},
            {.caption = QStringLiteral("T.C. Kim.No"),
             .field = V::HTCKIMLIK,
             .pattern = QStringLiteral("[0-9]{5} [0-9]{6}"),
             .search = true,
             .trailing = m_btnmesaj},
            {.caption = QStringLiteral("Soyadı"), .field = V::HSOYAD, .upper = true, .search = true},
            {.caption = QStringLiteral("Adı"), .field = V::HAD, .upper = true},
            {.caption = QStringLiteral("Baba Adı"), .field = V::HBABAADI, .upper = true},
            {.caption = QStringLiteral("Doğ. Tar"), .kind = Editor::Date, .field = V::HDOGTAR},
            {.caption = QStringLiteral("Doğ. Yer"), .kind = Editor::Lookup, .field = V::HDOGYER, .lookup = provinces},
            {.caption = QStringLiteral("Sicil No"), .field = V::HSICILNO, .upper = true},
            {.caption = QStringLiteral("Kar No"), .field = V::HSERINO, .upper = true},
            {.caption = QStringLiteral("Cn"),
             .kind = Editor::Combo,
             .field = V::HCINSIYET,
             .items = {"E", "B"},
             .maxWidth = 60},
            {.caption = QStringLiteral("Yakınlık"),
             .kind = Editor::Combo,
             .field = V::HYAKINLIK,
             .items = yakinlikItems()},
            {.caption = QStringLiteral("Sig. Türü"),
             .kind = Editor::Combo,
             .field = V::HSIGORTADURUM,
             .items = sigorta},
            {.caption = QStringLiteral("Ev Tel"), .kind = Editor::Phone, .field = V::HEVTEL},
            {.caption = QStringLiteral("İş Tel"), .kind = Editor::Phone, .field = V::HISTEL},
            {.caption = QStringLiteral("Cep Tel"), .kind = Editor::Phone, .field = V::HCEPTEL},
            {.caption = QStringLiteral("Adres"), .field = V::HADRES, .upper = true},
            {.caption = QStringLiteral("İl"), .kind = Editor::Lookup, .field = V::HIL, .lookup = provinces},
            {.caption = QStringLiteral("İlçe"),
             .kind = Editor::Lookup,
             .field = V::HILCE,
             .lookup = {&m_s.fveriler.tilce, fields::TILCE::ILCEKOD, fields::TILCE::ILCEAD}},
        });
    // Taken after the patient block, so it holds the search buttons of the rows marked .search
    // above. Each one opens fhastaliste and is enabled only while that screen is registered.
    m_searchButtons = form.searchButtons();

    // ---- visit and appointment blocks
    auto* visitBox = new QGroupBox(QStringLiteral("Geliş"), this);
    form.addRows(
        new QGridLayout(visitBox),
        {
            {.caption = QStringLiteral("Mua.Tar"), .kind = Editor::Date, .field = V::HMUATAR},
            {.caption = QStringLiteral("Saat"), .field = V::SAAT, .readOnly = true},
            {.caption = QStringLiteral("Poliklinik"),
             .kind = Editor::Lookup,
             .field = V::SERVISNO,
             .lookup = {&m_s.fveriler.tservis, fields::TSERVIS::SERVISNO, fields::TSERVIS::SERVISADI}},
            {.caption = QStringLiteral("Doktor"),
             .kind = Editor::Lookup,
             .field = V::DOKTORNO,
             .lookup = {&m_logic.tdoktor, fields::TDOKTOR::DOKTORNO, QString::fromLatin1(sql::doctorTitleAndName)}},
            {.caption = QStringLiteral("Geliş Tipi"),
             .kind = Editor::Combo,
             .field = V::HTIP,
             .items = {"ACİL", "MUAYENE", "YATIŞ", "GÜNÜBİRLİK", "DIŞ TETKİK", "KONTROL", "DİŞ MUAYENE"}},
            {.kind = Editor::Check, .field = V::RANDEVU, .boxText = QStringLiteral("Randevu")},
            // A time of day: "99:99" is refused like any impossible time.
            {.caption = QStringLiteral("Rnd. Saat"), .kind = Editor::Time, .field = V::RANDEVUSAAT, .maxWidth = 80},
        });

    // ---- right-hand panel, read only
    auto* info = new QGroupBox(this);
    form.addRows(new QGridLayout(info),
                 {
                     {.caption = QStringLiteral("Geliş Sıra"), .field = V::HASTASIRA, .shownOnly = true},
                     {.caption = QStringLiteral("Takip No"), .field = V::HPROVIZYONNO, .shownOnly = true},
                     {.caption = QStringLiteral("Başvuru No"), .field = V::SEVTAKIPNO, .shownOnly = true},
                     {.caption = QStringLiteral("Ö. Fat Sıra"), .field = V::HOZELFATNO, .shownOnly = true},
                 },
                 2);

    // Creates m_lines, m_hara, m_secim and m_picker, which the layout below places and
    // connectEvents wires.
    buildGrids();

    // ---- layout
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    auto* visitColumn = new QVBoxLayout;
    visitColumn->addWidget(visitBox);
    visitColumn->addStretch();
    // Inside the left column, the patient block gets three parts of the width and the visit column
    // two. The whole window splits 3:2 between the left and right columns.
    top->addWidget(patient, 3);
    top->addLayout(visitColumn, 2);
    left->addLayout(top);
    left->addWidget(m_lines, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(info);
    right->addWidget(m_hara);
    right->addWidget(m_secim);
    right->addWidget(m_picker, 1);
    // Creates the six buttons and the total boxes. This must run before connectEvents, which
    // connects those buttons.
    right->addLayout(buildButtonsAndTotals(form));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // Needs every widget and editor built above.
    connectEvents();
    buildArrowOrder();

    // The quick surname list drops down under "Soyadı" and goes away when
    // another field of the patient block or the services takes the focus.
    m_soyadliste = new Soyadliste(m_logic, editor(V::HSOYAD), this);
    // Any of these widgets taking the focus hides the list. Fields not named here, such as the
    // combos and phones, leave it shown.
    m_soyadliste->hideOnFocus({m_hno, editor(V::HTCKIMLIK), editor(V::HAD), editor(V::HBABAADI), editor(V::HDOGTAR),
                               editor(V::HDOGYER), editor(V::HADRES), editor(V::HIL), m_picker->view(),
                               m_lines->view()});
    // Registers the list's grid view as the target for Down from "Soyadı" in formKeyDown.
    setQuickSurnameList(m_soyadliste->grid()->view());
    // Called once here because no stateChanged has arrived yet. It fills the number, totals, label
    // and editor enabled states from the logic's starting state.
    showState();
}

// The command buttons and the totals under the service picker.
QHBoxLayout* Fhasta::buildButtonsAndTotals(ui::Form& form)
{
    using ui::Editor;
    auto* buttons = new QGridLayout;
    m_kayit = new QPushButton(QStringLiteral("Kayıt (F1)"), this);
    m_yeni = new QPushButton(QStringLiteral("Yeni (F2)"), this);
    m_detaySil = new QPushButton(QStringLiteral("Detay Sil"), this);
    m_tumunuSil = new QPushButton(QStringLiteral("Tümünü Sil"), this);
    m_gelisler = new QPushButton(QStringLiteral("Gelişler"), this);
    m_epikriz = new QPushButton(QStringLiteral("Epikriz"), this);
    int i = 0;
    // The buttons go into a grid of 3 rows and 2 columns: row i / 2, column i % 2. For example,
    // Gelişler (i = 4) lands at row 2, column 0. NoFocus keeps Tab inside the fields, and
    // autoDefault off keeps Enter from pressing a button.
    for (QPushButton* b : {m_kayit, m_yeni, m_detaySil, m_tumunuSil, m_gelisler, m_epikriz}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // Maps a button to the screen it opens. updateScreenButtons enables each button only while its
    // screen is registered.
    m_screenButtons.insert(m_gelisler, screenname::fhastagelis);
    m_screenButtons.insert(m_epikriz, screenname::ficdkodgiris);
    m_toplam = new QLineEdit(this);
    m_kdvToplam = new QLineEdit(this);
    for (QLineEdit* e : {m_toplam, m_kdvToplam}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    m_toplam->setObjectName(QStringLiteral("htoplam"));
    m_kdvToplam->setObjectName(QStringLiteral("hkdvtoplam"));
    auto* totals = new QGroupBox(this);
    auto* tg = new QGridLayout(totals);
    form.addRows(tg, {{.caption = QStringLiteral("Toplam"), .kind = Editor::Widget, .widget = m_toplam},
                      {.caption = QStringLiteral("Kdv'li Toplam"), .kind = Editor::Widget, .widget = m_kdvToplam},
                      {.field = fields::HASTAKABUL::KULADI, .shownOnly = true}});
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(buttons);
    bottom->addWidget(totals);
    return bottom;
}

// The service picker and the service lines.
void Fhasta::buildGrids()
{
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
    ui::GridColumn fiyat = ui::GridColumn::text(fields::LHIZMET::OZELFIYAT, QStringLiteral("Fiyat"), 80);
    fiyat.format = QStringLiteral(",0.00");
    fiyat.widest = widestMoney;
    fiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn pickerAdi = ui::GridColumn::text(fields::LHIZMET::HIZMETADI, QStringLiteral("Adı"), 250);
    pickerAdi.stretch = true;
    m_picker->setColumns(
        {ui::GridColumn::text(fields::LHIZMET::HIZMETKOD, QStringLiteral("Kod"), 70), pickerAdi, fiyat});
    // The picker is colour-coded by its service group code, and the lines below by their own group
    // field.
    showServiceRows(m_picker, fields::LHIZMET::HIZMETGRUPKOD);

    // ---- service lines
    m_lines = new ui::DatasetGrid(m_logic.tkabuldetay, this);
    m_lines->setObjectName(QStringLiteral("Gtdetay"));
    ui::GridColumn hfiyat = ui::GridColumn::text(fields::HASTAKABULDETAY::HHASFIYAT, QStringLiteral("H. Fiyat"), 80);
    hfiyat.format = QStringLiteral(",0.00");
    hfiyat.widest = widestMoney;
    ui::GridColumn hadet = ui::GridColumn::text(fields::HASTAKABULDETAY::HADET, QStringLiteral("H. Ad"), 45);
    hadet.widest = widestInteger;
    hadet.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn dr = ui::GridColumn::text(fields::HASTAKABULDETAY::DOKTORNO, QStringLiteral("Dr"), 45);
    dr.widest = widestInteger;
    ui::GridColumn linesAdi = ui::GridColumn::text(fields::HASTAKABULDETAY::HIZMETADI, QStringLiteral("Adı"), 260);
    linesAdi.stretch = true;
    // Set before setColumns, which is where the line columns are handed to the grid.
    hfiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_lines->setColumns({ui::GridColumn::text(fields::HASTAKABULDETAY::HHIZMETKOD, QStringLiteral("Kod"), 70), linesAdi,
                         hadet, hfiyat,
                         ui::GridColumn::text(fields::HASTAKABULDETAY::HISLEMTAR, QStringLiteral("İşlem Tarih"), 85),
                         dr, ui::GridColumn::text(fields::HASTAKABULDETAY::KULADI, QStringLiteral("Kullanıcı"), 80)});
    showServiceRows(m_lines, fields::HASTAKABULDETAY::HHIZMETGRUPKOD);
    // The only action is disabled unless frandevuplan is registered. The screen opens only when
    // that action is the one chosen. A dismissed menu returns nullptr, which never equals plan.
    m_lines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* plan = menu.addAction(QStringLiteral("Randevu İşlemleri"));
        plan->setEnabled(m_screens.has(screenname::frandevuplan));
        if (menu.exec(m_lines->view()->viewport()->mapToGlobal(pos)) == plan)
            openScreen(screenname::frandevuplan);
    });
}

// Whole rows, read only, coloured by the service type in `groupField`.
void Fhasta::showServiceRows(ui::DatasetGrid* grid, const QString& groupField)
{
    // Rows are never edited in place. Lines change only through addLine, deleteLine and the detail
    // dialog.
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    // groupField is captured by value because the callback runs long after this call returns. A
    // type without a colour gives an invalid QColor.
    grid->model()->setRowColor([this, groupField](const db::Dataset& ds, int r) {
        const auto c = m_logic.serviceTypeColour(ds.valueAt(r, ds.fieldIndex(groupField)));
        return c ? ui::colorFromStored(qlonglong(*c)) : QColor();
    });
}

void Fhasta::connectEvents()
{
    // F1 also arrives here through m_kayit->click(), so both paths check that the form is complete
    // before kaydet.
    connect(m_kayit, &QPushButton::clicked, this, [this] {
        if (binder()->checkComplete())
            m_logic.kaydet();
    });
    connect(m_yeni, &QPushButton::clicked, &m_logic, &FhastaLogic::yeni);
    connect(m_detaySil, &QPushButton::clicked, &m_logic, &FhastaLogic::deleteLine);
    connect(m_tumunuSil, &QPushButton::clicked, &m_logic, &FhastaLogic::tumunuSil);
    // The screen is placed 5 pixels right of and 330 pixels below this window's position.
    connect(m_gelisler, &QPushButton::clicked, this, [this] {
        const QPoint at = pos() + QPoint(5, 330);
        openScreen(screenname::fhastagelis, &at);
    });
    connect(m_epikriz, &QPushButton::clicked, this, &Fhasta::epikriz);
    connect(m_btnmesaj, &QToolButton::clicked, this, [this] { openScreen(screenname::fhastamesaj); });
    for (QToolButton* b : std::as_const(m_searchButtons))
        connect(b, &QToolButton::clicked, this, [this] { openScreen(screenname::fhastaliste); });
    connect(m_lines, &ui::DatasetGrid::rowDoubleClicked, this, [this] { openScreen(screenname::fhizmetdetay); });
    connect(m_picker, &ui::DatasetGrid::rowDoubleClicked, this, [this] { m_logic.addLine(); });

    // textEdited fires only on user typing, not on the setText in showState. Pushing the value
    // back therefore does not loop into setHno.
    connect(m_hno, &QLineEdit::textEdited, &m_logic, &FhastaLogic::setHno);
    ui::onFocusOut(m_hno, [this] { m_logic.hnoLeft(); });
    ui::onFocusOut(editor(fields::HASTAKABUL::HTCKIMLIK), [this] { m_logic.tcLeft(); });
    ui::onFocusOut(editor(fields::HASTAKABUL::HDOGTAR), [this] { m_logic.birthDateLeft(); });
    ui::onFocusOut(editor(fields::HASTAKABUL::SERVISNO), [this] { m_logic.servisLeft(); });
    // The province editor is cast to QComboBox. ilChosen runs both on activated and on focus out,
    // so one choice can call it twice.
    auto* il = static_cast<QComboBox*>(editor(fields::HASTAKABUL::HIL));
    connect(il, &QComboBox::activated, this, [this] { m_logic.ilChosen(); });
    ui::onFocusOut(il, [this] { m_logic.ilChosen(); });
    // The filter turns a focus-in on the district editor into ilceEntered.
    editor(fields::HASTAKABUL::HILCE)->installEventFilter(this);
    // Closing the list with a choice applies it (the picker then takes the focus).
    connect(m_secim, &QComboBox::activated, this, [this](int index) { m_logic.applyGroupFilter(index); });
    // The filter applies the group filter when the focus leaves the combo (see eventFilter).
    m_secim->installEventFilter(this);

    connect(&m_logic, &FhastaLogic::stateChanged, this, &Fhasta::showState);
    connect(&m_logic, &FhastaLogic::groupFilterChanged, this, &Fhasta::fillGroupFilter);
    // A field without a widget (nullptr from focusTarget) is ignored.
    connect(&m_logic, &FhastaLogic::focusRequested, this, [this](FhastaField f) {
        if (QWidget* w = focusTarget(f))
            w->setFocus(Qt::OtherFocusReason);
    });
}

void Fhasta::buildArrowOrder()
{
    namespace V = fields::HASTAKABUL;
    auto e = [this](const QString& f) { return editor(f); };
    // Each widget is paired with the widgets before and after it in the block's order. For
    // example, Soyadı is paired with T.C. and Adı, and the number field's first neighbour is the
    // picker grid. A nullptr side names no widget.
    setArrowOrder({
        {m_hno, {m_picker->view(), e(V::HTCKIMLIK)}},
        {e(V::HTCKIMLIK), {m_hno, e(V::HSOYAD)}},
        {e(V::HSOYAD), {e(V::HTCKIMLIK), e(V::HAD)}},
        {e(V::HAD), {e(V::HSOYAD), e(V::HBABAADI)}},
        {e(V::HBABAADI), {e(V::HAD), e(V::HDOGTAR)}},
        {e(V::HDOGTAR), {e(V::HBABAADI), e(V::HDOGYER)}},
        {e(V::HSICILNO), {e(V::HDOGYER), e(V::HSERINO)}},
        {e(V::HSERINO), {e(V::HSICILNO), e(V::HCINSIYET)}},
        {e(V::HEVTEL), {e(V::HSIGORTADURUM), e(V::HISTEL)}},
        {e(V::HISTEL), {e(V::HEVTEL), e(V::HCEPTEL)}},
        {e(V::HCEPTEL), {e(V::HISTEL), nullptr}},
        {e(V::HADRES), {nullptr, e(V::HIL)}},
        {e(V::HMUATAR), {e(V::HADRES), e(V::SERVISNO)}},
        {e(V::SAAT), {e(V::HMUATAR), e(V::DOKTORNO)}},
    });
}

// Every FhastaField value has a case. The final nullptr covers any value outside the enum.
QWidget* Fhasta::focusTarget(FhastaField f) const
{
    switch (f) {
    case FhastaField::Hno: return m_hno;
    case FhastaField::Tckimlik: return editor(fields::HASTAKABUL::HTCKIMLIK);
    case FhastaField::Soyad: return editor(fields::HASTAKABUL::HSOYAD);
    case FhastaField::Ad: return editor(fields::HASTAKABUL::HAD);
    case FhastaField::Cinsiyet: return editor(fields::HASTAKABUL::HCINSIYET);
    case FhastaField::EvTel: return editor(fields::HASTAKABUL::HEVTEL);
    case FhastaField::MuaTar: return editor(fields::HASTAKABUL::HMUATAR);
    case FhastaField::Saat: return editor(fields::HASTAKABUL::SAAT);
    case FhastaField::Servis: return editor(fields::HASTAKABUL::SERVISNO);
    case FhastaField::Doktor: return editor(fields::HASTAKABUL::DOKTORNO);
    case FhastaField::GelisTipi: return editor(fields::HASTAKABUL::HTIP);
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
    // The visit is set before showModal, so the show already works on that visit.
    m_logic.setExistingVisit(hastasira);
    m_screens.showModal(screenname::fhasta);
}

void Fhasta::formShow()
{
    // Runs on every show, so buttons follow the registry as it stands at that moment.
    updateScreenButtons();
    m_logic.formShow();
}

void Fhasta::updateScreenButtons()
{
    for (auto it = m_screenButtons.cbegin(); it != m_screenButtons.cend(); ++it)
        it.key()->setEnabled(m_screens.has(it.value()));
    m_btnmesaj->setEnabled(m_screens.has(screenname::fhastamesaj));
    for (QToolButton* b : std::as_const(m_searchButtons))
        b->setEnabled(m_screens.has(screenname::fhastaliste));
}

void Fhasta::showState()
{
    // Compared before setting because setText moves the cursor to the end. While the user types,
    // the logic usually holds the same text and the field is left alone.
    if (m_hno->text() != m_logic.hno())
        m_hno->setText(m_logic.hno());
    m_toplam->setText(ui::formatDecimal(m_logic.toplam(), kTotalFormat));
    m_kdvToplam->setText(ui::formatDecimal(m_logic.kdvliToplam(), kTotalFormat));
    m_hara->setText(m_logic.hara());
    QPalette pal = m_btnmesaj->palette();
    // The note colour goes both into the palette, which paints it, and into the "noteColour"
    // property.
    pal.setColor(QPalette::Button, ui::colorFromStored(qlonglong(m_logic.noteColour())));
    m_btnmesaj->setPalette(pal);
    m_btnmesaj->setProperty("noteColour", m_logic.noteColour());
    // Poliklinik and Doktor are enabled together from the same logic flag.
    editor(fields::HASTAKABUL::SERVISNO)->setEnabled(m_logic.pickersEnabled());
    editor(fields::HASTAKABUL::DOKTORNO)->setEnabled(m_logic.pickersEnabled());
}

void Fhasta::fillGroupFilter()
{
    // Blocks the combo's signals during clear, addItem and setCurrentIndex. Otherwise those would
    // emit index-change signals while the list is rebuilt.
    const QSignalBlocker block(m_secim);
    const auto& entries = m_logic.groupFilter();
    // The list is rebuilt only when the number of entries changed. Otherwise each item's icon,
    // text and marker is updated in place.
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
    // The registry returns no screen for an unregistered name, and then nothing opens.
    QDialog* screen = m_screens.screen(name);
    if (!screen)
        return;
    if (at)
        screen->move(*at);
    m_screens.showModal(name);
}

void Fhasta::epikriz()
{
    const QVariant h = m_logic.visit(fields::HASTAKABUL::HASTASIRA);
    // A visit with no sequence number, or with zero or below, has not been saved yet. The
    // epicrisis screen is refused with a warning.
    if (h.isNull() || h.toLongLong() <= 0) {
        m_s.messages.warning(QStringLiteral("Uyarı!"), QStringLiteral("Hasta girişi kaydedilmemiş"));
        return;
    }
    openScreen(screenname::ficdkodgiris);
}

bool Fhasta::formKeyDown(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    // The keypad flag is stripped, so keys from the keypad compare like their main-keyboard twins.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && key == Qt::Key_F1) {
        // Goes through the Kayıt button so the completeness check in connectEvents applies.
        m_kayit->click();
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
    // F1, F2, Alt+C and Alt+V are handled above, so they also work while the picker has the focus.
    if (target == m_picker->view()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_logic.addLine();
            return true;
        }
        // Keys the type-ahead does not take return false and keep their usual effect, such as
        // arrow movement in the grid.
        if (ui::feedTypeAhead(m_logic.searchLine(), e)) {
            m_logic.applySearch();
            return true;
        }
        return false;
    }
    // Down from "Soyadı" goes to the quick surname list while it is shown;
    // the other arrows follow the arrow order.
    if (mods == Qt::NoModifier && key == Qt::Key_Down && target == editor(fields::HASTAKABUL::HSOYAD) && m_quickList
        && m_quickList->isVisible()) {
        m_quickList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool Fhasta::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the district editor calls ilceEntered.
    if (watched == editor(fields::HASTAKABUL::HILCE) && event->type() == QEvent::FocusIn) {
        m_logic.ilceEntered();
    } else if (watched == m_secim && event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the group filter applies it; opening its list is not leaving.
        m_logic.applyGroupFilter(m_secim->currentIndex());
    }
    // Always forwarded, so the base screen still sees every event, including those handled here.
    return ui::Screen::eventFilter(watched, event);
}

void Fhasta::closeEvent(QCloseEvent* e)
{
    // The logic is told first, then the base class handles the close.
    m_logic.close();
    ui::Screen::closeEvent(e);
}

} // namespace admission
