/*
 * Builds the prescription tab's widgets over a ReceteLogic: three DatasetGrids bound to its
 * header, line and diagnosis datasets, a text box and combo for the current header's explanation,
 * navigator bars, and Kaydet and print buttons. Per-column delegates turn stored codes into
 * captions, edit dates and bounded text, and open the drug and diagnosis pickers, which write
 * their choice back through the logic. A shared m_loading flag keeps the header text widgets from
 * writing back while showHeaderText fills them. Focus leaving the line or diagnosis grid posts
 * what was typed, and applyLock disables every editing widget collected in m_editing when the
 * visit is locked.
 */
#include "src/clinical/prescription/recetetab.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/preview.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/messageservice.h"
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace clinical {

namespace H = fields::ERECETEANA;
namespace L = fields::ERECETE;
namespace T = fields::ERECETETANI;

namespace {

// Returns the caption whose code equals the value; a non-numeric value or a code missing from the
// list is shown as the value's own text, e.g. 7 absent from the list shows "7".
QString captionOf(const QVector<ValueItem>& items, const QVariant& code)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    for (const ValueItem& it : items) {
        if (ok && it.code == c)
            return it.caption;
    }
    return code.toString();
}

// A column of codes shown by their captions and chosen from a drop-down.
class ValueListDelegate : public QStyledItemDelegate {
public:
    // The item list is taken by value and moved in, so each delegate holds its own copy.
    ValueListDelegate(QVector<ValueItem> items, QObject* parent)
        : QStyledItemDelegate(parent), m_items(std::move(items))
    {}
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        // An empty cell stays blank rather than going through the lookup.
        return value.toString().isEmpty() ? QString() : captionOf(m_items, value);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        // The blank first entry carries a null value, so picking it clears the cell.
        box->addItem(QString(), QVariant());
        for (const ValueItem& it : m_items)
            box->addItem(it.caption, it.code);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        // A null cell selects the blank entry; a code not in the list makes findData return -1,
        // which max turns into 0, also blank.
        box->setCurrentIndex(v.isNull() ? 0 : std::max(0, box->findData(v.toInt())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Writes the combo's data: null for the blank entry, otherwise the integer code.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

private:
    QVector<ValueItem> m_items;
};

// The "…" button drawn inside a cell's editor.
QIcon ellipsisIcon()
{
    // The icon is painted at run time from the ellipsis character, so no image file is needed.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pm);
}

// Text cells of bounded width; whole numbers in a range; an ellipsis that
// closes the editor unsaved and opens a picker; a commit of its own.
class LineDelegate : public QStyledItemDelegate {
public:
    // A maxLength of 0 means no limit; minimum and maximum apply only when integer is set.
    struct Options {
        int maxLength = 0;
        bool integer = false;
        int minimum = 0, maximum = 0;
        std::function<void()> ellipsis = {};
        std::function<void(const QString&)> commit = {}; // instead of setting the cell
    };
    LineDelegate(Options o, QObject* parent) : QStyledItemDelegate(parent), m_o(std::move(o)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        if (m_o.maxLength > 0)
            e->setMaxLength(m_o.maxLength);
        // The validator is parented to the editor, so it is destroyed with it.
        if (m_o.integer)
            e->setValidator(new QIntValidator(m_o.minimum, m_o.maximum, e));
        if (m_o.ellipsis) {
            QAction* button = e->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
            button->setToolTip(QStringLiteral("Listeden seç"));
            // createEditor is const, but the button needs to emit closeEditor and call the stored
            // function on this delegate.
            auto* self = const_cast<LineDelegate*>(this);
            // The editor closes unsaved: the picker's choice fills the row.
            connect(button, &QAction::triggered, self, [self, e] {
                // Closing first leaves no open editor over the cell that the picker's choice will
                // fill.
                emit self->closeEditor(e, QAbstractItemDelegate::NoHint);
                self->m_o.ellipsis();
            });
        }
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* e = static_cast<QLineEdit*>(editor);
        const QString text = e->text();
        if (text == index.data(Qt::EditRole).toString())
            return; // unchanged: the row is not put into edit
        if (m_o.integer && !text.isEmpty() && !e->hasAcceptableInput())
            return; // a lone "-" is no number
        // With a commit callback the typed text goes there and the cell is not set here: the ICD
        // code column passes it to icdKodLeft, which fills both code and description.
        if (m_o.commit)
            m_o.commit(text);
        else
            model->setData(index, text, Qt::EditRole);
    }

private:
    Options m_o;
};

// Edits dates as dd.MM.yyyy with a calendar popup.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QDateEdit(parent);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QDate d = index.data(Qt::EditRole).toDate();
        // An empty or invalid cell starts the editor at today's date.
        static_cast<QDateEdit*>(editor)->setDate(d.isValid() ? d : QDate::currentDate());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QDateEdit*>(editor)->date(), Qt::EditRole);
    }
};

// Event filter on a grid's view giving it the navigator's keys; any other key, and every key on a
// locked grid, passes on to the view.
class GridKeys : public QObject {
public:
    GridKeys(std::function<void()> insert, std::function<void()> remove, QObject* parent)
        : QObject(parent), m_insert(std::move(insert)), m_remove(std::move(remove))
    {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            auto* view = static_cast<QAbstractItemView*>(watched);
            // applyLock gives locked grids NoEditTriggers, which is how the filter recognises a
            // locked grid without being told.
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers)
                return false; // locked
            if (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
                m_insert();
                // Returning true consumes the key, so the view does not also act on it.
                return true;
            }
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
                m_remove();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_insert, m_remove;
};

// A text column with readOnly cleared; the kind and delegate are set afterwards by the caller.
ui::GridColumn editable(const QString& field, const QString& title, int width)
{
    ui::GridColumn c = ui::GridColumn::text(field, title, width);
    c.readOnly = false;
    return c;
}

} // namespace

// m_logic is a member built from the session; the grids below bind to its datasets, so it must
// outlive them (see the destructor).
ReceteTab::ReceteTab(core::Session& session, ClinicalCalls* calls, QWidget* parent)
    : QWidget(parent), m_s(session), m_calls(calls), m_logic(session)
{
    setObjectName(QStringLiteral("recetetab"));

    // "Reçete Başlığı"
    m_headers = new ui::DatasetGrid(m_logic.treceteana, this);
    m_headers->setObjectName(QStringLiteral("treceteana"));
    // Delegates are attached by column index 0 to 3, so this list's order must match those
    // indices.
    m_headers->setColumns({editable(H::RECETETARIHI, QStringLiteral("Reçete Tarihi"), 100),
                           editable(H::RECETETURU, QStringLiteral("Reçete Türü"), 90),
                           editable(H::RECETEALTTUR, QStringLiteral("Reçete Alt Tür"), 150),
                           editable(H::RECETENO, QStringLiteral("Reçete No"), 110)});
    QTableView* hv = m_headers->view();
    hv->setItemDelegateForColumn(0, new DateDelegate(hv));
    hv->setItemDelegateForColumn(1, new ValueListDelegate(receteTurleri(), hv));
    hv->setItemDelegateForColumn(2, new ValueListDelegate(receteAltTurleri(), hv));
    // RECETENO is limited to 15 characters.
    hv->setItemDelegateForColumn(3, new LineDelegate({.maxLength = 15}, hv));

    // "Ek Tanı Ekleme"
    m_diagnoses = new ui::DatasetGrid(m_logic.trecetetani, this);
    m_diagnoses->setObjectName(QStringLiteral("trecetetani"));
    ui::GridColumn gonder = editable(T::GONDER, QStringLiteral("G"), 28);
    gonder.kind = ui::ColumnKind::Check;
    m_diagnoses->setColumns({editable(T::ICDKOD, QStringLiteral("ICD Kod"), 90),
                             editable(T::ICDACIKLAMA, QStringLiteral("Açıklama"), 0), gonder});
    // The description column is given width 0 and stretches to fill what the other columns leave.
    m_diagnoses->view()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QTableView* dv = m_diagnoses->view();
    // The ICD code cell: its ellipsis opens the diagnosis picker, and a committed code goes to
    // icdKodLeft rather than straight into the cell.
    dv->setItemDelegateForColumn(0, new LineDelegate({.maxLength = 10,
                                                      .ellipsis = [this] { openDiagnosisPicker(); },
                                                      .commit = [this](const QString& t) { m_logic.icdKodLeft(t); }},
                                                     dv));
    dv->setItemDelegateForColumn(1, new LineDelegate({.maxLength = 200}, dv));

    // "Reçete Detayı"
    m_lines = new ui::DatasetGrid(m_logic.trecete, this);
    m_lines->setObjectName(QStringLiteral("trecete"));
    ui::GridColumn medula = editable(L::MEDULAGONDER, QStringLiteral("G"), 28);
    medula.kind = ui::ColumnKind::Check;
    // A column with no field, titled "X", that sits between Doz-1 and Doz-2; it is not passed
    // through editable and gets no delegate.
    ui::GridColumn separator = ui::GridColumn::text(QString(), QStringLiteral("X"), 22);
    m_lines->setColumns(
        {editable(L::ILACAD, QStringLiteral("İlaç Adı"), 240), editable(L::BARKOD, QStringLiteral("Barkod"), 110),
         medula, editable(L::ADET, QStringLiteral("Adet"), 50),
         editable(L::KULLANIMSEKLI, QStringLiteral("Kullanım"), 140), editable(L::DOZ, QStringLiteral("Doz-1"), 50),
         separator, editable(L::DOZ2, QStringLiteral("Doz-2"), 50), editable(L::ARALIK, QStringLiteral("Periyot"), 55),
         editable(L::PERIYOTBIRIM, QStringLiteral("Birim"), 70), editable(L::ACIKLAMA, QStringLiteral("Açıklama"), 160),
         editable(L::ILACIKLAMATUR, QStringLiteral("Açıklama Tür"), 150)});
    // Indices follow the setColumns list: 0 name, 1 barcode, 2 send check, 3 quantity, 4 route, 5
    // dose 1, 6 separator, 7 dose 2, 8 period, 9 unit, 10 explanation, 11 explanation type.
    QTableView* lv = m_lines->view();
    // The drug name is typed freely or chosen through the ellipsis, which opens the drug picker.
    lv->setItemDelegateForColumn(0, new LineDelegate({.maxLength = 200, .ellipsis = [this] { openDrugPicker(); }}, lv));
    lv->setItemDelegateForColumn(1, new LineDelegate({.maxLength = 25}, lv));
    // Negative numbers may be typed: the post refuses them with a message.
    lv->setItemDelegateForColumn(3, new LineDelegate({.integer = true, .minimum = -32768, .maximum = 32767}, lv));
    lv->setItemDelegateForColumn(4, new ValueListDelegate(kullanimSekilleri(), lv));
    lv->setItemDelegateForColumn(5, new LineDelegate({.maxLength = 4}, lv));
    lv->setItemDelegateForColumn(7, new LineDelegate({.integer = true, .minimum = 0, .maximum = 2147483647}, lv));
    lv->setItemDelegateForColumn(8, new LineDelegate({.maxLength = 4}, lv));
    lv->setItemDelegateForColumn(9, new ValueListDelegate(periyotBirimleri(), lv));
    lv->setItemDelegateForColumn(10, new LineDelegate({.maxLength = 500}, lv));
    lv->setItemDelegateForColumn(11, new ValueListDelegate(aciklamaTurleri(), lv));
    // Double-clicking a row opens the drug picker, which is why DoubleClicked is dropped from this
    // grid's edit triggers below.
    connect(m_lines, &ui::DatasetGrid::rowDoubleClicked, this, [this] { openDrugPicker(); });
    for (ui::DatasetGrid* g : {m_headers, m_diagnoses, m_lines})
        g->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
    // A double click on the drug grid opens the picker rather than an editor.
    lv->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    // "Reçete Açıklaması" and "Açıklama Tür" of the header.
    m_aciklama = new QPlainTextEdit(this);
    m_aciklama->setObjectName(H::ACIKLAMA);
    m_aciklama->setMaximumHeight(70);
    m_aciklamaTur = new QComboBox(this);
    m_aciklamaTur->setObjectName(H::ACIKLAMATUR);
    m_aciklamaTur->addItem(QString(), QVariant());
    for (const ValueItem& it : aciklamaTurleri())
        m_aciklamaTur->addItem(it.caption, it.code);
    // Every keystroke writes the whole text into the current header, but only when showHeaderText
    // is not filling the box, a header row exists and the text really differs, so merely showing a
    // header never puts it into edit.
    connect(m_aciklama, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || m_logic.treceteana.currentRow() < 0)
            return;
        const QString t = m_aciklama->toPlainText();
        if (t != m_logic.treceteana.value(H::ACIKLAMA).toString())
            m_logic.treceteana.setValue(H::ACIKLAMA, t);
    });
    // activated fires only on the user's choice, not on setCurrentIndex from showHeaderText.
    connect(m_aciklamaTur, &QComboBox::activated, this, [this] {
        if (!m_loading && m_logic.treceteana.currentRow() >= 0)
            m_logic.treceteana.setValue(H::ACIKLAMATUR, m_aciklamaTur->currentData());
    });
    db::Dataset& h = m_logic.treceteana;
    // The text box and combo are refreshed when the header changes, its row is edited, or the
    // dataset is reopened.
    connect(&h, &db::Dataset::currentRowChanged, this, &ReceteTab::showHeaderText);
    connect(&h, &db::Dataset::rowChanged, this, &ReceteTab::showHeaderText);
    connect(&h, &db::Dataset::opened, this, &ReceteTab::showHeaderText);

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_yazdir = new QPushButton(QStringLiteral("Reçete Yazdır"), this);
    connect(m_kaydet, &QPushButton::clicked, this, [this] { m_logic.kaydet(); });
    connect(m_yazdir, &QPushButton::clicked, this, &ReceteTab::yazdir);

    // Wraps a grid and its navigator bar in a titled group box, grid above the bar.
    auto titled = [this](const QString& title, QWidget* grid, QWidget* nav) {
        auto* box = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(box);
        l->addWidget(grid);
        l->addWidget(nav);
        return box;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(titled(QStringLiteral("Reçete Başlığı"), m_headers,
                          navigator(
                              m_headers, [this] { m_logic.newHeader(); }, [this] { m_logic.deleteHeader(); },
                              [this] { m_logic.kaydet(); })),
                   3);
    top->addWidget(titled(QStringLiteral("Ek Tanı Ekleme"), m_diagnoses,
                          navigator(
                              m_diagnoses,
                              [this] {
                                  // Insert first posts the diagnosis being typed and appends a new
                                  // row only if that post succeeds, so a refused row stays on
                                  // screen for correction.
                                  if (m_logic.postDiagnosis())
                                      m_logic.trecetetani.append();
                              },
                              [this] { m_logic.deleteDiagnosis(); }, [this] { m_logic.postDiagnosis(); })),
                   2);
    auto* text = new QGridLayout;
    text->addWidget(new QLabel(QStringLiteral("Reçete Açıklaması"), this), 0, 0, Qt::AlignTop);
    text->addWidget(m_aciklama, 0, 1);
    text->addWidget(new QLabel(QStringLiteral("Açıklama Tür"), this), 1, 0);
    text->addWidget(m_aciklamaTur, 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_yazdir);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addLayout(text);
    layout->addWidget(titled(QStringLiteral("Reçete Detayı"), m_lines,
                             navigator(
                                 m_lines,
                                 [this] {
                                     // Same order as for diagnoses: a new line is appended only
                                     // after the current one has posted.
                                     if (m_logic.postLine())
                                         m_logic.trecete.append();
                                 },
                                 [this] { m_logic.deleteLine(); }, [this] { m_logic.postLine(); })),
                      3);
    layout->addLayout(buttons);

    // Leaving a grid for another field of the screen posts what was typed in it;
    // a picker or a message opening in its own window does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus coming from or going to nothing, or moving into another window such as a picker or
        // a message, posts nothing.
        if (!old || !now || now->window() != window())
            return;
        // Only the line and diagnosis grids post on leaving; a header edit waits for Kaydet or the
        // navigator.
        if (m_lines->isAncestorOf(old) && !m_lines->isAncestorOf(now))
            m_logic.postLine();
        else if (m_diagnoses->isAncestorOf(old) && !m_diagnoses->isAncestorOf(now))
            m_logic.postDiagnosis();
    });
    // m_editing gathers every widget applyLock disables: these two plus each navigator button; the
    // print button is not included, so a locked visit can still be printed.
    m_editing << m_kaydet << m_aciklamaTur;
}

ReceteTab::~ReceteTab()
{
    // The focusChanged connection is removed first so its lambda cannot run while the children are
    // being deleted.
    disconnect(qApp, nullptr, this, nullptr);
    // Children are deleted here because m_logic, a member, is destroyed before the QWidget base
    // deletes children, and the grids hold references to its datasets.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* ReceteTab::navigator(ui::DatasetGrid* grid, const std::function<void()>& insert,
                              const std::function<void()>& remove, const std::function<void()>& post)
{
    // Builds a bar of four buttons: add, delete and post run the given actions, and cancel calls
    // the dataset's cancel directly.
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The dataset is captured by reference; it belongs to m_logic, which outlives the bar.
    db::Dataset& ds = grid->model()->dataset();
    const QList<std::tuple<QString, QString, std::function<void()>>> buttons{
        {QStringLiteral("+"), QStringLiteral("Ekle"), insert},
        {QStringLiteral("−"), QStringLiteral("Sil"), remove},
        {QStringLiteral("✔"), QStringLiteral("Kaydet"), post},
        {QStringLiteral("✖"), QStringLiteral("Vazgeç"), [&ds] { ds.cancel(); }}};
    // The navigator's keys in the grid: Insert adds a row, Ctrl+Delete deletes one.
    grid->view()->installEventFilter(new GridKeys(insert, remove, grid->view()));
    for (const auto& [symbol, tip, action] : buttons) {
        auto* b = new QToolButton(bar);
        b->setText(symbol);
        b->setToolTip(tip);
        // Names follow the grid name and tooltip, e.g. "trecete_Sil".
        b->setObjectName(grid->objectName() + QLatin1Char('_') + tip);
        // Clicking a button leaves the focus where the typing was.
        b->setFocusPolicy(Qt::NoFocus);
        // The action is copied into the slot because the button list is local to this function.
        connect(b, &QToolButton::clicked, this, [run = action] { run(); });
        row->addWidget(b);
        // Every navigator button joins m_editing, so applyLock disables it as well.
        m_editing << b;
    }
    row->addStretch();
    return bar;
}

void ReceteTab::open(const ReceteVisit& visit)
{
    m_logic.open(visit);
    // The lock is applied after open because open reads the visit that isLocked reports from.
    applyLock();
    showHeaderText();
}

void ReceteTab::applyLock()
{
    // Unlocking restores the same triggers as the constructor: the line grid again without
    // DoubleClicked, so a double click still opens the picker.
    const bool locked = m_logic.isLocked();
    for (QWidget* w : m_editing)
        w->setEnabled(!locked);
    m_aciklama->setReadOnly(locked);
    for (ui::DatasetGrid* g : {m_headers, m_diagnoses, m_lines}) {
        if (locked)
            g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else if (g == m_lines)
            g->view()->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        else
            g->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed);
    }
}

void ReceteTab::showHeaderText()
{
    const db::Dataset& h = m_logic.treceteana;
    // Without an open dataset or a current row both widgets are cleared.
    const bool has = h.isOpen() && h.currentRow() >= 0;
    const QString text = has ? h.value(H::ACIKLAMA).toString() : QString();
    // m_loading stops the textChanged and activated handlers from writing these values back into
    // the header.
    m_loading = true;
    // setPlainText is skipped when the text already matches, so typing is not interrupted by a
    // reset of the cursor.
    if (m_aciklama->toPlainText() != text)
        m_aciklama->setPlainText(text);
    const QVariant tur = has ? h.value(H::ACIKLAMATUR) : QVariant();
    // Same lookup as ValueListDelegate: a null or unknown code selects the blank entry.
    m_aciklamaTur->setCurrentIndex(tur.isNull() ? 0 : std::max(0, m_aciklamaTur->findData(tur.toInt())));
    m_loading = false;
}

void ReceteTab::openDrugPicker()
{
    // With no calls object or a locked visit, no picker opens.
    if (!m_calls || m_logic.isLocked())
        return;
    // Passes mode 1 and the logic as the target; the chosen drug reaches it through pickDrug.
    m_calls->ilacadiGetir(this, 1, m_logic);
}

void ReceteTab::openDiagnosisPicker()
{
    if (!m_calls || m_logic.isLocked())
        return;
    // The chosen code and description reach the logic through pickDiagnosis.
    m_calls->ICdKoduGetir(this, DiagnosisMode::Prescription, m_logic);
}

void ReceteTab::yazdir()
{
    // A null result means prepareReport has already shown its message.
    auto r = m_logic.prepareReport();
    if (!r)
        return;
    // A refused template file is reported, but the print goes ahead with the layout prepareReport
    // chose instead.
    if (!r->templateMessage.isEmpty())
        m_s.messages.failure(r->templateMessage, r->templateDetail);
    // The prepared report reads r's layout and sources, and r lives until this function returns,
    // after the modal preview has closed.
    report::PreparedReport prepared(r->layout, r->sources);
    prepared.prepare();
    report::reportProblems(prepared, m_s.messages);
    report::ReportPreview preview(prepared, m_s.messages, this);
    preview.setWindowTitle(QStringLiteral("Reçete"));
    preview.showMaximized();
    preview.exec();
}

// Alt+T on this tab: the designer on the prescription as it prints now.
void ReceteTab::openDesigner()
{
    auto r = m_logic.prepareReport();
    if (!r)
        return;
    if (!r->templateMessage.isEmpty())
        m_s.messages.failure(r->templateMessage, r->templateDetail);
    // The designer opens on the layout now in use, with the standard layout as its fallback and
    // the print's data sources, which stay alive while r does.
    report::DesignRequest request;
    request.fileName = report::kPrescriptionTemplateFile;
    request.current = r->layout;
    request.fallback = report::defaultPrescriptionLayout();
    request.sources = &r->sources;
    request.transaction = &m_s.ses;
    request.messages = &m_s.messages;
    report::openDesigner(request, this);
}

} // namespace clinical
