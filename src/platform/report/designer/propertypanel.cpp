/*
 * Shows the selected item and its band in two groups of editors and writes every edit back to the
 * DesignDocument as one undo step. load copies the document's values into the widgets with
 * m_loading set, so the change signals this fires are ignored by applyItem and applyBand. Each
 * editor's change signal rebuilds the whole item or band from all widgets and passes it to setItem
 * or setBand, and the document's changed signal then runs load again. setSelection picks which
 * item and band are shown; an ItemRef with item below 0 shows only its band.
 */
#include "src/platform/report/designer/propertypanel.h"

#include "src/platform/report/datasource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

// The families offered; a family used by an item but not listed here is added to the box by load.
const QStringList kFonts{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("Liberation Serif")};
// Range limit of every millimetre box, negative for positions left of or above the band's origin.
constexpr double kMaxMillimetresShown = 2000;
// In the order of the Left, Top, Right, Bottom check boxes, so index i joins box i to its border
// flag.
constexpr int kBorderSides[4] = {LeftBorder, TopBorder, RightBorder, BottomBorder};

// Typing into one item gives the same key each time, so its keystrokes merge into one undo step;
// another item gives another key and starts a new step. Band 2, item 3 gives (2 << 16) ^ 3 =
// 131075.
int mergeKeyOf(ItemRef ref) { return (ref.band << 16) ^ ref.item; }

} // namespace

QString fieldExpression(const QString& source, const QString& field)
{
    // Source S and field F give [S."F"], the same form checkLayout names unknown fields in.
    return QStringLiteral("[%1.\"%2\"]").arg(source, field);
}

void ExpressionEdit::focusOutEvent(QFocusEvent* e)
{
    // The base handling runs before left is emitted.
    QPlainTextEdit::focusOutEvent(e);
    emit left();
}

QDoubleSpinBox* PropertyPanel::mmBox(const QString& name, double min, double max)
{
    auto* b = new QDoubleSpinBox(this);
    b->setObjectName(name);
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    b->setKeyboardTracking(false); // one change when the typing is done, not one per digit
    b->setMaximumWidth(120);
    // A position or size edit passes no merge key, so each one is its own step; it goes through
    // setItem, not setItemGeometry, so it is not snapped to the grid.
    connect(b, &QDoubleSpinBox::valueChanged, this, [this] { applyItem(QStringLiteral("konum ve boyut")); });
    return b;
}

PropertyPanel::PropertyPanel(DesignDocument& document, const DataSources* sources, QWidget* parent)
    : QWidget(parent), m_doc(document), m_sources(sources)
{
    setObjectName(QStringLiteral("ozellikler"));
    m_itemBox = new QGroupBox(QStringLiteral("Öğe"), this);
    m_text = new ExpressionEdit(this);
    m_text->setObjectName(QStringLiteral("metin"));
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(64);
    m_text->setMinimumWidth(120);
    m_fieldButton = new QToolButton(this);
    m_fieldButton->setObjectName(QStringLiteral("alanekle"));
    m_fieldButton->setText(QStringLiteral("Alan"));
    m_fieldButton->setToolTip(QStringLiteral("Veri kaynaklarının alanlarından birini metne ekler"));
    m_fieldButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_fieldButton);
    // Without sources the menu holds only the system entries.
    if (sources) {
        QStringList names = sources->names();
        names.sort();
        for (const QString& name : names) {
            QMenu* sub = menu->addMenu(name);
            const DataSource* src = sources->find(name);
            // A name with no source behind it gets an empty submenu.
            for (const QString& f : src ? src->fields() : QStringList()) {
                const QString expr = fieldExpression(name, f);
                sub->addAction(f, this, [this, expr] { insertExpression(expr); });
            }
        }
    }
    QMenu* special = menu->addMenu(QStringLiteral("Sistem"));
    const QList<QPair<QString, QString>> specials{{QStringLiteral("Sayfa No"), QStringLiteral("[Page#]")},
                                                  {QStringLiteral("Sayfa Sayısı"), QStringLiteral("[TotalPages#]")},
                                                  {QStringLiteral("Sıra No"), QStringLiteral("[Line#]")},
                                                  {QStringLiteral("Tarih"), QStringLiteral("[Date]")},
                                                  {QStringLiteral("Saat"), QStringLiteral("[Time]")}};
    for (const auto& [caption, expr] : specials)
        special->addAction(caption, this, [this, e = expr] { insertExpression(e); });
    m_fieldButton->setMenu(menu);

    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("yazitipi"));
    m_font->addItems(kFonts);
    m_size = new QDoubleSpinBox(this);
    m_size->setObjectName(QStringLiteral("punto"));
    // The size box cannot go above the largest printable size, and a value outside a box's range
    // is shown at its nearest limit.
    m_size->setRange(1, kMaxFontPoints);
    m_size->setDecimals(1);
    m_size->setKeyboardTracking(false);
    m_size->setMaximumWidth(70);
    m_bold = new QCheckBox(QStringLiteral("Kalın"), this);
    m_bold->setObjectName(QStringLiteral("kalin"));
    m_italic = new QCheckBox(QStringLiteral("İtalik"), this);
    m_italic->setObjectName(QStringLiteral("italik"));
    m_hAlign = new QComboBox(this);
    m_hAlign->setObjectName(QStringLiteral("yatayhiza"));
    m_hAlign->addItem(QStringLiteral("Sola"), int(Qt::AlignLeft));
    m_hAlign->addItem(QStringLiteral("Ortaya"), int(Qt::AlignHCenter));
    m_hAlign->addItem(QStringLiteral("Sağa"), int(Qt::AlignRight));
    m_hAlign->addItem(QStringLiteral("İki Yana"), int(Qt::AlignJustify));
    m_vAlign = new QComboBox(this);
    m_vAlign->setObjectName(QStringLiteral("dikeyhiza"));
    m_vAlign->addItem(QStringLiteral("Üste"), int(Qt::AlignTop));
    m_vAlign->addItem(QStringLiteral("Ortaya"), int(Qt::AlignVCenter));
    m_vAlign->addItem(QStringLiteral("Alta"), int(Qt::AlignBottom));
    const QStringList sides{QStringLiteral("Sol"), QStringLiteral("Üst"), QStringLiteral("Sağ"), QStringLiteral("Alt")};
    const QStringList sideNames{QStringLiteral("kenarsol"), QStringLiteral("kenarust"), QStringLiteral("kenarsag"),
                                QStringLiteral("kenaralt")};
    for (int i = 0; i < 4; ++i) {
        m_borders[i] = new QCheckBox(sides[i], this);
        m_borders[i]->setObjectName(sideNames[i]);
    }
    m_lineWidth = new QDoubleSpinBox(this);
    m_lineWidth->setObjectName(QStringLiteral("cizgikalinligi"));
    m_lineWidth->setRange(0, 5);
    m_lineWidth->setDecimals(2);
    m_lineWidth->setSingleStep(0.1);
    m_lineWidth->setSuffix(QStringLiteral(" mm"));
    m_lineWidth->setKeyboardTracking(false);
    m_x = mmBox(QStringLiteral("x"), -kMaxMillimetresShown, kMaxMillimetresShown);
    m_y = mmBox(QStringLiteral("y"), -kMaxMillimetresShown, kMaxMillimetresShown);
    m_w = mmBox(QStringLiteral("genislik"), -kMaxMillimetresShown, kMaxMillimetresShown);
    m_h = mmBox(QStringLiteral("yukseklik"), -kMaxMillimetresShown, kMaxMillimetresShown);
    m_stretch = new QCheckBox(QStringLiteral("Uzayabilir"), this);
    m_stretch->setObjectName(QStringLiteral("uzayabilir"));
    m_wrap = new QCheckBox(QStringLiteral("Satır kaydır"), this);
    m_wrap->setObjectName(QStringLiteral("satirkaydir"));
    m_format = new QLineEdit(this);
    m_format->setObjectName(QStringLiteral("bicim"));
    m_format->setMaxLength(40);
    m_format->setPlaceholderText(QStringLiteral(",0.00 / dd.MM.yyyy"));
    m_picture = new QPushButton(QStringLiteral("Resim Seç..."), this);
    m_picture->setObjectName(QStringLiteral("resimsec"));
    m_picture->setAutoDefault(false);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_fieldButton, 0, Qt::AlignTop);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_size);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    auto* growRow = new QHBoxLayout;
    growRow->addWidget(m_stretch);
    growRow->addWidget(m_wrap);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(m_hAlign);
    alignRow->addWidget(m_vAlign);
    auto* borderRows = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        borderRows->addWidget(m_borders[i], i / 2, i % 2);
    auto* itemForm = new QFormLayout(m_itemBox);
    itemForm->addRow(QStringLiteral("Metin"), textRow);
    itemForm->addRow(QStringLiteral("Yazı tipi"), fontRow);
    itemForm->addRow(QString(), styleRow);
    itemForm->addRow(QString(), growRow);
    itemForm->addRow(QStringLiteral("Hizalama"), alignRow);
    itemForm->addRow(QStringLiteral("Kenarlar"), borderRows);
    itemForm->addRow(QStringLiteral("Çizgi"), m_lineWidth);
    itemForm->addRow(QStringLiteral("Biçim"), m_format);
    itemForm->addRow(QStringLiteral("Sol"), m_x);
    itemForm->addRow(QStringLiteral("Üst"), m_y);
    itemForm->addRow(QStringLiteral("Genişlik"), m_w);
    itemForm->addRow(QStringLiteral("Yükseklik"), m_h);
    itemForm->addRow(m_picture);

    m_bandBox = new QGroupBox(QStringLiteral("Bant"), this);
    m_bandKind = new QLabel(this);
    m_bandKind->setObjectName(QStringLiteral("banttur"));
    m_bandHeight = new QDoubleSpinBox(this);
    m_bandHeight->setObjectName(QStringLiteral("bantyuksekligi"));
    m_bandHeight->setRange(0, kMaxMillimetresShown);
    m_bandHeight->setDecimals(1);
    m_bandHeight->setSuffix(QStringLiteral(" mm"));
    m_bandHeight->setKeyboardTracking(false);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("kaynak"));
    // The empty first entry is what a band with no source shows.
    m_source->addItem(QString());
    if (sources) {
        QStringList names = sources->names();
        names.sort();
        m_source->addItems(names);
    }
    m_groupBy = new QLineEdit(this);
    m_groupBy->setObjectName(QStringLiteral("grupalani"));
    m_groupBy->setMaxLength(200);
    m_bandStretch = new QCheckBox(QStringLiteral("Uzayabilir"), this);
    m_bandStretch->setObjectName(QStringLiteral("bantuzayabilir"));
    m_keepTogether = new QCheckBox(QStringLiteral("Bölünmesin"), this);
    m_keepTogether->setObjectName(QStringLiteral("bolunmesin"));
    m_firstPage = new QCheckBox(QStringLiteral("İlk sayfada da"), this);
    m_firstPage->setObjectName(QStringLiteral("ilksayfada"));
    m_repeat = new QCheckBox(QStringLiteral("Her sayfada tekrar"), this);
    m_repeat->setObjectName(QStringLiteral("tekrar"));
    auto* bandForm = new QFormLayout(m_bandBox);
    bandForm->addRow(QStringLiteral("Tür"), m_bandKind);
    bandForm->addRow(QStringLiteral("Yükseklik"), m_bandHeight);
    bandForm->addRow(QStringLiteral("Veri kaynağı"), m_source);
    bandForm->addRow(QStringLiteral("Grup alanı"), m_groupBy);
    bandForm->addRow(m_bandStretch);
    bandForm->addRow(m_keepTogether);
    bandForm->addRow(m_firstPage);
    bandForm->addRow(m_repeat);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_itemBox);
    layout->addWidget(m_bandBox);
    layout->addStretch();

    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { applyItem(QStringLiteral("metin"), mergeKeyOf(m_ref)); });
    connect(m_font, &QComboBox::currentIndexChanged, this, [this] { applyItem(QStringLiteral("yazı tipi")); });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this] { applyItem(QStringLiteral("yazı boyu")); });
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this] { applyItem(QStringLiteral("çizgi")); });
    for (QCheckBox* c : {m_bold, m_italic, m_stretch, m_wrap, m_borders[0], m_borders[1], m_borders[2], m_borders[3]})
        connect(c, &QCheckBox::toggled, this, [this] { applyItem(QStringLiteral("biçim")); });
    for (QComboBox* c : {m_hAlign, m_vAlign})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { applyItem(QStringLiteral("hizalama")); });
    connect(m_format, &QLineEdit::editingFinished, this, [this] { applyItem(QStringLiteral("biçim")); });
    // The click is passed on as pictureRequested; this panel does not read the picture itself.
    connect(m_picture, &QPushButton::clicked, this, &PropertyPanel::pictureRequested);

    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::applyBand);
    connect(m_source, &QComboBox::currentIndexChanged, this, &PropertyPanel::applyBand);
    connect(m_groupBy, &QLineEdit::editingFinished, this, &PropertyPanel::applyBand);
    for (QCheckBox* c : {m_bandStretch, m_keepTogether, m_firstPage, m_repeat})
        connect(c, &QCheckBox::toggled, this, &PropertyPanel::applyBand);

    // Any change, whether from the canvas, undo or redo, reloads the panel so it never shows stale
    // values.
    connect(&m_doc, &DesignDocument::changed, this, &PropertyPanel::load);
    load();
}

void PropertyPanel::setSelection(ItemRef ref)
{
    m_ref = ref;
    load();
}

void PropertyPanel::insertExpression(const QString& expression)
{
    // Only a text item takes an expression.
    if (!m_doc.item(m_ref) || m_doc.item(m_ref)->kind != ItemKind::Text)
        return;
    // Inserting at the cursor fires textChanged, which commits the text through applyItem with the
    // merge key.
    m_text->textCursor().insertText(expression);
    m_text->setFocus();
}

void PropertyPanel::load()
{
    // Guards every value set below: each set fires a change signal, and applyItem and applyBand
    // return at once while this is true.
    m_loading = true;
    const Item* it = m_doc.item(m_ref);
    const Band* band = m_doc.band(m_ref.band);
    m_itemBox->setEnabled(it != nullptr);
    m_bandBox->setEnabled(band != nullptr);
    if (it) {
        const bool text = it->kind == ItemKind::Text;
        // The text is replaced only when it differs, because load runs after every typed character
        // and setPlainText would move the cursor back to the start.
        if (m_text->toPlainText() != it->text)
            m_text->setPlainText(text ? it->text : QString());
        // Text-only editors are disabled for lines, frames and pictures; line width and geometry
        // stay editable for every item.
        for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_fieldButton, m_font, m_size, m_bold, m_italic,
                                                          m_hAlign, m_vAlign, m_stretch, m_wrap, m_format})
            w->setEnabled(text);
        for (QCheckBox* c : m_borders)
            c->setEnabled(text);
        m_picture->setVisible(it->kind == ItemKind::Picture);
        if (m_font->findText(it->fontFamily) < 0)
            m_font->addItem(it->fontFamily);
        m_font->setCurrentText(it->fontFamily);
        m_size->setValue(it->fontSize);
        m_bold->setChecked(it->bold);
        m_italic->setChecked(it->italic);
        // An alignment not in the list, such as none set, finds -1 and falls back to the first
        // entry, left or top.
        m_hAlign->setCurrentIndex(std::max(0, m_hAlign->findData(int(it->align & Qt::AlignHorizontal_Mask))));
        m_vAlign->setCurrentIndex(std::max(0, m_vAlign->findData(int(it->align & Qt::AlignVertical_Mask))));
        for (int i = 0; i < 4; ++i)
            m_borders[i]->setChecked(it->borders & kBorderSides[i]);
        m_lineWidth->setValue(it->lineWidth);
        m_x->setValue(it->x);
        m_y->setValue(it->y);
        m_w->setValue(it->w);
        m_h->setValue(it->h);
        m_stretch->setChecked(it->stretch);
        m_wrap->setChecked(it->wordWrap);
        m_format->setText(it->format);
    } else {
        m_text->clear();
        m_picture->setVisible(false);
    }
    if (band) {
        m_bandKind->setText(bandKindCaption(band->kind));
        m_bandHeight->setValue(band->height);
        const bool data = band->kind == BandKind::MasterData || band->kind == BandKind::DetailData;
        m_source->setEnabled(data);
        // An unknown source is added so the band's own source can be shown and selected.
        if (m_source->findText(band->source) < 0)
            m_source->addItem(band->source);
        m_source->setCurrentText(band->source);
        // The group field is only for group headers; other bands still show their stored value.
        m_groupBy->setEnabled(band->kind == BandKind::GroupHeader);
        m_groupBy->setText(band->groupBy);
        m_bandStretch->setChecked(band->stretch);
        m_keepTogether->setChecked(band->keepTogether);
        m_firstPage->setChecked(band->printOnFirstPage);
        m_repeat->setChecked(band->repeatOnEveryPage);
    } else {
        m_bandKind->clear();
    }
    m_loading = false;
}

void PropertyPanel::applyItem(const QString& what, int mergeKey)
{
    const Item* current = m_doc.item(m_ref);
    // Nothing is written while load fills the widgets or when no item is selected.
    if (m_loading || !current)
        return;
    Item it = *current;
    // Only a text item takes the text editors, so the values left in disabled editors never
    // overwrite a line, frame or picture.
    if (it.kind == ItemKind::Text) {
        it.text = m_text->toPlainText();
        it.fontFamily = m_font->currentText();
        it.fontSize = m_size->value();
        it.bold = m_bold->isChecked();
        it.italic = m_italic->isChecked();
        // Both combo entries hold Qt alignment flags, so one horizontal and one vertical flag are
        // combined.
        it.align = Qt::Alignment(m_hAlign->currentData().toInt() | m_vAlign->currentData().toInt());
        // Borders are rebuilt from scratch so an unchecked side is cleared.
        it.borders = NoBorder;
        for (int i = 0; i < 4; ++i)
            if (m_borders[i]->isChecked())
                it.borders |= kBorderSides[i];
        it.stretch = m_stretch->isChecked();
        it.wordWrap = m_wrap->isChecked();
        it.format = m_format->text();
    }
    it.lineWidth = m_lineWidth->value();
    it.x = m_x->value();
    it.y = m_y->value();
    it.w = m_w->value();
    it.h = m_h->value();
    // setItem's commit drops an edit that left the item unchanged, so signals that change nothing
    // add no step.
    m_doc.setItem(m_ref, it, what, mergeKey);
}

void PropertyPanel::applyBand()
{
    const Band* current = m_doc.band(m_ref.band);
    if (m_loading || !current)
        return;
    Band b = *current;
    b.height = m_bandHeight->value();
    // Only data bands take the source, so a disabled source box cannot change other bands.
    if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
        b.source = m_source->currentText();
    // For other bands this writes back the value load put in the field, so it stays unchanged.
    b.groupBy = m_groupBy->text();
    b.stretch = m_bandStretch->isChecked();
    b.keepTogether = m_keepTogether->isChecked();
    b.printOnFirstPage = m_firstPage->isChecked();
    b.repeatOnEveryPage = m_repeat->isChecked();
    m_doc.setBand(m_ref.band, b, QStringLiteral("bant"));
}

} // namespace report
