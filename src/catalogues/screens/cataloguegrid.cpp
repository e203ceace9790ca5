/*
 * Adds the editing behaviour to a dataset grid for catalogue screens. The delegate picks a cell
 * editor by column kind: a combo box filled from a lookup dataset, a multi-line box, or a line
 * edit limited to the field's length. It records the one open editor so that save, cancel, delete
 * and leave can commit or drop that cell before they act on the dataset. The grid widget adds a
 * row of navigator buttons and the keys, and saves and deletes through the GridActions functions.
 * Rows are hidden by the column filter boxes and an optional row filter, which run again whenever
 * the model inserts rows or is reset.
 */
#include "src/catalogues/screens/cataloguegrid.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/decimal.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/messageservice.h"
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace catalogues {

namespace {

// Return and the keypad's Enter count as the same key.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The text an editor shows and compares: empty for a null value, a db::Decimal through its own
// toString, and anything else through QVariant::toString.
QString editText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return v.toString();
}

// Makes a 14×14 icon only when the stored value reads as a whole number from 0 to 0xffffff. For
// example, "255" gives an icon, while "abc", "-1" or "16777216" give an empty icon, so the
// drop-down entry shows no swatch.
QIcon swatch(const QVariant& stored)
{
    bool ok = false;
    const qint64 v = stored.toString().trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xffffff)
        return {};
    QPixmap p(14, 14);
    p.fill(ui::colorFromStored(stored));
    return QIcon(p);
}

} // namespace

// Starts from a text column and makes it writable; check columns are also centred.
ui::GridColumn editable(const QString& field, const QString& title, int width, ui::ColumnKind kind)
{
    ui::GridColumn c = ui::GridColumn::text(field, title, width);
    c.kind = kind;
    c.readOnly = false;
    if (kind == ui::ColumnKind::Check)
        c.alignment = Qt::AlignCenter;
    return c;
}

// The column keeps a pointer to `list`, so that dataset must live as long as any grid using the
// column.
ui::GridColumn lookup(const QString& field, const QString& title, int width, db::Dataset& list, const QString& key,
                      const QString& display)
{
    ui::GridColumn c = editable(field, title, width, ui::ColumnKind::Lookup);
    c.lookup = &list;
    c.keyField = key;
    c.displayField = display;
    return c;
}

CatalogueDelegate::CatalogueDelegate(ui::DatasetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{}

// Lookup columns get a combo box whose first entry is blank with a null value, so a cell can be
// cleared. Text columns named by setMultiLine get a plain-text box, and other text columns get a
// line edit. Any other kind returns null, so no editor opens. The editor and its column are
// recorded for commit, revert and the Enter key.
QWidget* CatalogueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const ui::GridColumn& c = m_model->column(index.column());
    QWidget* editor = nullptr;
    if (c.kind == ui::ColumnKind::Lookup) {
        auto* box = new QComboBox(parent);
        box->addItem(QString(), QVariant());
        if (c.lookup && c.lookup->isOpen()) {
            db::Dataset& l = *c.lookup;
            // Reads the lookup dataset to its end, so every row is offered and not only the rows
            // read so far.
            l.fetchAll();
            const int k = l.fieldIndex(c.keyField);
            const int d = l.fieldIndex(c.displayField);
            const QString colourField = m_lookupColour.value(index.column());
            const int col = colourField.isEmpty() ? -1 : l.fieldIndex(colourField);
            // If the key or display field is missing from the lookup dataset, only the blank entry
            // is offered.
            for (int r = 0; k >= 0 && d >= 0 && r < l.rowCount(); ++r) {
                if (col >= 0)
                    box->addItem(swatch(l.valueAt(r, col)), l.valueAt(r, d).toString(), l.valueAt(r, k));
                else
                    box->addItem(l.valueAt(r, d).toString(), l.valueAt(r, k));
            }
        }
        editor = box;
    } else if (c.kind == ui::ColumnKind::Text && m_multiLine.contains(index.column())) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setMinimumHeight(80);
        editor = memo;
    } else if (c.kind == ui::ColumnKind::Text) {
        auto* line = new QLineEdit(parent);
        const db::Dataset& ds = m_model->dataset();
        const int f = ds.fieldIndex(c.field);
        // Only a text field with a positive length limits typing; a length of 0 keeps the line
        // edit's default.
        if (f >= 0 && ds.field(f).type == db::FieldType::Text && ds.field(f).length > 0)
            line->setMaxLength(ds.field(f).length);
        editor = line;
    }
    if (editor)
        editor->setObjectName(QStringLiteral("editor_") + c.field);
    m_editor = editor;
    m_editorColumn = index.column();
    return editor;
}

// Forgets the editor only when it is the recorded one, so a late destroy of an older editor does
// not clear a newer one.
void CatalogueDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Entries are compared from index 1 by key text, so a null value, or a key that matches nothing,
// selects the blank entry. For example, stored 7 with keys 3 and 7 selects the entry holding 7. A
// line edit's text is all selected, so typing replaces it.
void CatalogueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = m_model->rawValue(index.row(), index.column());
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int i = 0;
        for (int r = 1; r < box->count() && !v.isNull(); ++r) {
            if (box->itemData(r).toString() == v.toString())
                i = r;
        }
        box->setCurrentIndex(i);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(editText(v));
        line->selectAll();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(editText(v));
    }
}

// The value is read according to the editor type; a widget of any other type writes nothing.
void CatalogueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QVariant v;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        v = box->currentData();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        v = line->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        v = memo->toPlainText();
    else
        return;
    // Leaving a cell unchanged does not start an edit of the row.
    const QVariant old = m_model->rawValue(index.row(), index.column());
    // Skips when the texts are equal and their nullness agrees, with empty text counting as null.
    // Old null and typed "" are skipped. Old "" that is not null and typed "" are written.
    if (editText(old) == editText(v) && old.isNull() == (v.isNull() || editText(v).isEmpty()))
        return;
    model->setData(index, v, Qt::EditRole);
}

// Sends commitData before closeEditor so the typed value reaches the model first; nothing happens
// when no editor is open.
void CatalogueDelegate::commit()
{
    if (QWidget* editor = m_editor) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Closes without commitData, so what was typed in the cell is dropped.
void CatalogueDelegate::revert()
{
    if (m_editor)
        emit closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
}

// Colour cells show the text of the setColourText function for the raw value; without that
// function the default text stays.
void CatalogueDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const ui::GridColumn& c = m_model->column(index.column());
    if (c.kind == ui::ColumnKind::Color && m_colourText)
        option->text = m_colourText(m_model->rawValue(index.row(), index.column()));
}

// Returning true consumes Enter, so the editor never gets it. `last` compares the column index
// only. For example, with 5 columns an editor in column 4 closes in place and emits rowEnded, and
// the grid then saves the row.
bool CatalogueDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    // Shift+Enter starts a new line in a multi-line box; Enter alone goes on.
    if (editor && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))
        && !(qobject_cast<QPlainTextEdit*>(editor)
             && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier))) {
        // Enter keeps the cell and goes on to the next one, as Tab does; in
        // the last cell it ends the row, which saves it.
        const bool last = m_editorColumn >= m_model->columnCount() - 1;
        // The value is committed before the editor closes, so the save triggered by rowEnded sees
        // it.
        emit commitData(editor);
        emit closeEditor(editor, last ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::EditNextItem);
        if (last)
            emit rowEnded();
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Editing starts on a double click, on the edit key or on any typed key, and selection is by cell.
// The Sil button exists only when a remove action is given.
CatalogueGrid::CatalogueGrid(db::Dataset& dataset, GridActions actions, QWidget* parent)
    : QWidget(parent), m_ds(dataset), m_actions(std::move(actions))
{
    m_grid = new ui::DatasetGrid(dataset, this);
    m_delegate = new CatalogueDelegate(m_grid->model(), this);
    view()->setItemDelegate(m_delegate);
    view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    view()->horizontalHeader()->setStretchLastSection(true);

    m_ekle = new QPushButton(QStringLiteral("Ekle"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_yenile = new QPushButton(QStringLiteral("Yenile"), this);
    QHBoxLayout* buttons = nullptr;
    if (m_actions.remove) {
        m_sil = new QPushButton(QStringLiteral("Sil"), this);
        buttons = ui::buttonRow({m_ekle, m_kaydet, m_vazgec, m_sil, m_yenile});
    } else {
        buttons = ui::buttonRow({m_ekle, m_kaydet, m_vazgec, m_yenile});
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_ekle, &QPushButton::clicked, this, &CatalogueGrid::ekle);
    connect(m_kaydet, &QPushButton::clicked, this, &CatalogueGrid::kaydet);
    connect(m_vazgec, &QPushButton::clicked, this, &CatalogueGrid::vazgec);
    if (m_sil)
        connect(m_sil, &QPushButton::clicked, this, &CatalogueGrid::sil);
    connect(m_yenile, &QPushButton::clicked, this, &CatalogueGrid::yenile);
    // The Kaydet and Vazgeç buttons follow the dataset's editing state.
    connect(&m_ds, &db::Dataset::stateChanged, this, &CatalogueGrid::updateButtons);
    // A row inserted is one read from the database or one the user adds; the
    // dataset makes an added row current before it enters the insert state, so
    // the current row is kept in sight and in place here.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { filterRows(true); });
    // A reset replaces every row, so the filter runs again without keeping the current row.
    connect(model(), &QAbstractItemModel::modelReset, this, &CatalogueGrid::applyFilter);
    // Saves the row. On success the cursor moves to the next row's first editable column; if the
    // save is refused the cursor stays. Focus always returns to the view so the grid's keys reach
    // it.
    connect(m_delegate, &CatalogueDelegate::rowEnded, this, [this] {
        const int row = view()->currentIndex().row();
        if (kaydet() && row >= 0 && row + 1 < model()->rowCount())
            view()->setCurrentIndex(model()->index(row + 1, firstEditableColumn()));
        view()->setFocus();
    });
    // A writable colour cell opens no editor; instead the screen is asked for a colour.
    connect(view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (model()->column(i.column()).kind == ui::ColumnKind::Color && !model()->column(i.column()).readOnly)
            emit colourWanted(i.row(), i.column());
    });
    // Sets the buttons to the dataset's state at construction.
    updateButtons();
}

void CatalogueGrid::setColumns(const QVector<ui::GridColumn>& columns) { m_grid->setColumns(columns); }

// Runs only once. Each text, lookup or drop-down column gets a box keyed by its column index, and
// typing in it sets that column's filter and applies it. The bar is as tall as the tallest box and
// sits above the grid.
void CatalogueGrid::enableColumnFilters()
{
    if (m_filterBar)
        return;
    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("filtreSatiri"));
    int height = 0;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const ui::ColumnKind kind = model()->column(c).kind;
        if (kind != ui::ColumnKind::Text && kind != ui::ColumnKind::Lookup && kind != ui::ColumnKind::DropDown)
            continue;
        auto* edit = new QLineEdit(m_filterBar);
        edit->setObjectName(QStringLiteral("filtre_") + model()->column(c).field);
        edit->setMaxLength(ColumnFilters::kMaxLength);
        edit->setPlaceholderText(QStringLiteral("Süz"));
        edit->setToolTip(QStringLiteral("%1 sütununu süz").arg(model()->column(c).title.trimmed()));
        edit->setClearButtonEnabled(true);
        height = std::max(height, edit->sizeHint().height());
        connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) {
            m_filters.setText(c, text);
            applyFilter();
        });
        m_filterEdits.insert(c, edit);
    }
    m_filterBar->setFixedHeight(height);
    // layout() is the QVBoxLayout made in the constructor, which is why the cast holds.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_filterBar);
    // Resizing or showing the bar places the boxes again, through eventFilter.
    m_filterBar->installEventFilter(this);
    QHeaderView* header = view()->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &CatalogueGrid::placeFilterEdits);
    connect(header, &QHeaderView::sectionMoved, this, &CatalogueGrid::placeFilterEdits);
    connect(header, &QHeaderView::geometriesChanged, this, &CatalogueGrid::placeFilterEdits);
    connect(view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CatalogueGrid::placeFilterEdits);
    placeFilterEdits();
}

bool CatalogueGrid::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_filterBar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeFilterEdits();
    return QWidget::eventFilter(object, event);
}

// `left` is the viewport's x in the bar's coordinates. A box is shown when its column is visible,
// starts at or right of the viewport's left edge, sticks out past the right edge by at most half
// its width, and is wider than 8 px. For example, with the viewport at 0–500, a 100-wide section
// at 450 gives 550 ≤ 550, so the box is shown 50 wide. The same section at 460 is hidden.
void CatalogueGrid::placeFilterEdits()
{
    if (!m_filterBar)
        return;
    // Each box stands over its column as the header lays it out and scrolls it.
    const QHeaderView* header = view()->horizontalHeader();
    const int left = view()->viewport()->mapTo(m_filterBar->parentWidget(), QPoint(0, 0)).x() - m_filterBar->x();
    const int right = left + view()->viewport()->width();
    for (auto it = m_filterEdits.cbegin(); it != m_filterEdits.cend(); ++it) {
        const int x = left + header->sectionViewportPosition(it.key());
        const int w = header->sectionSize(it.key());
        const bool fits = !view()->isColumnHidden(it.key()) && x >= left && x + w <= right + w / 2 && w > 8;
        it.value()->setVisible(fits);
        if (fits)
            it.value()->setGeometry(x, 0, std::min(w, right - x), m_filterBar->height());
    }
}

bool CatalogueGrid::rowShown(int row) const
{
    // A row being typed stays in sight whatever it holds.
    if (m_ds.isEditing() && row == m_ds.currentRow())
        return true;
    // The screen's own condition is checked before the column filters.
    if (m_rowFilter && !m_rowFilter(row))
        return false;
    // Each column filter is matched against the text the cell displays.
    return m_filters.isEmpty() || m_filters.matches([this, row](int column) {
        return model()->data(model()->index(row, column), Qt::DisplayRole).toString();
    });
}

void CatalogueGrid::applyFilter() { filterRows(false); }

// Returns at once when rows were never hidden and nothing filters now, or when a pass is already
// running. fetchAll can insert rows, which emits rowsInserted and calls back here. m_filtered
// keeps one more pass after the last filter clears, so every row is shown again.
void CatalogueGrid::filterRows(bool keepCurrent)
{
    const bool filtering = m_rowFilter || !m_filters.isEmpty();
    if ((!m_filtered && !filtering) || m_applying)
        return;
    m_applying = true;
    if (filtering && m_ds.isOpen())
        m_ds.fetchAll(); // the filters cover every row, not only those read so far
    m_filtered = filtering;
    const int rows = model()->rowCount();
    int firstShown = -1;
    for (int r = 0; r < rows; ++r) {
        // With keepCurrent, the current row, such as one just added, is shown even if the filters
        // reject it.
        const bool shown = (keepCurrent && r == m_ds.currentRow()) || rowShown(r);
        view()->setRowHidden(r, !shown);
        if (shown && firstShown < 0)
            firstShown = r;
    }
    // The current row is always one the user sees, so "Sil" never acts on a hidden one.
    if (!keepCurrent && !m_ds.isEditing() && m_ds.currentRow() >= 0 && !rowShown(m_ds.currentRow()) && firstShown >= 0)
        m_ds.moveTo(firstShown);
    // Keeps the current row in view after rows were hidden or shown.
    if (firstShown >= 0 && m_ds.currentRow() >= 0)
        view()->scrollTo(model()->index(m_ds.currentRow(), 0));
    m_applying = false;
}

// Blocking each box's signals stops textChanged from applying the filter once per box; the filters
// are cleared together and applied once.
void CatalogueGrid::clearColumnFilters()
{
    for (QLineEdit* edit : std::as_const(m_filterEdits)) {
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
    m_filters.clear();
    applyFilter();
}

void CatalogueGrid::updateButtons()
{
    const bool editing = m_ds.isEditing();
    m_kaydet->setEnabled(editing);
    m_vazgec->setEnabled(editing);
}

// Returns the first writable, visible column, or 0 when there is none.
int CatalogueGrid::firstEditableColumn() const
{
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (!model()->column(c).readOnly && !view()->isColumnHidden(c))
            return c;
    }
    return 0;
}

// A row being typed is saved first; if the save is refused, no row is added.
void CatalogueGrid::ekle()
{
    if (!m_ds.isOpen() || (m_ds.isEditing() && !kaydet()))
        return;
    m_ds.append();
    const int row = m_ds.currentRow();
    view()->setCurrentIndex(model()->index(row, firstEditableColumn()));
    view()->setFocus();
}

// Commits the open cell first so its text is part of the row. Nothing in edit counts as saved.
// Without a post action the result is false and the row stays in edit.
bool CatalogueGrid::kaydet()
{
    m_delegate->commit();
    if (!m_ds.isEditing())
        return true;
    return m_actions.post ? m_actions.post() : false;
}

// Drops the open cell, then the whole row being typed.
void CatalogueGrid::vazgec()
{
    m_delegate->revert();
    if (m_ds.isEditing())
        m_ds.cancel();
}

// Returns false with no remove action. Otherwise the open cell is dropped, and a current row
// hidden by the filters is refused.
bool CatalogueGrid::sil()
{
    if (!m_actions.remove)
        return false;
    m_delegate->revert();
    if (m_ds.currentRow() >= 0 && !rowShown(m_ds.currentRow()))
        return false; // a row the filters hide is never deleted
    return m_actions.remove();
}

// The refresh is skipped when the row being typed cannot be saved.
void CatalogueGrid::yenile()
{
    if (m_ds.isEditing() && !kaydet())
        return;
    if (m_actions.refresh)
        m_actions.refresh();
}

// Commits the open cell first so its text counts as a change. With no post action the result is
// false, which keeps the screen open.
bool CatalogueGrid::leave(ui::MessageService& messages)
{
    m_delegate->commit();
    if (!m_ds.isEditing())
        return true;
    // The row being typed: saved on OK, dropped on Cancel; a refused save keeps the screen open.
    if (!messages.confirm(QStringLiteral("Uyarı"), QStringLiteral("Yapılan değişiklikler kaydedilsin mi?"))) {
        m_ds.cancel();
        return true;
    }
    return m_actions.post && m_actions.post();
}

// Acts only when focus is on the view or inside it; `cellOpen` means focus is in a cell editor. If
// Esc is passed on, it is left to others.
bool CatalogueGrid::keyDown(QWidget* target, QKeyEvent* e)
{
    if (!target || (target != view() && !view()->isAncestorOf(target)))
        return false;
    const bool cellOpen = target != view() && target != view()->viewport();
    // KeypadModifier is dropped so keypad Enter and the keypad arrows act like the main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (cellOpen) {
            m_delegate->revert();
            view()->setFocus();
            return true;
        }
        if (m_ds.isEditing()) {
            vazgec();
            return true;
        }
        return false;
    }
    if (cellOpen)
        return false; // the editor and the delegate have the other keys
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        ekle();
        return true;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        sil();
        return true;
    }
    const QModelIndex current = view()->currentIndex();
    if (key == Qt::Key_Space && mods == Qt::NoModifier && current.isValid()
        && model()->column(current.column()).kind == ui::ColumnKind::Color
        && !model()->column(current.column()).readOnly) {
        emit colourWanted(current.row(), current.column());
        return true;
    }
    if (isEnter(e) && mods == Qt::NoModifier) {
        // Hidden columns are skipped. For example, with columns 0–4 and 3 hidden, Enter in 2 moves
        // to 4, and Enter in 4 reaches the end of the row.
        int next = current.isValid() ? current.column() + 1 : 0;
        while (next < model()->columnCount() && view()->isColumnHidden(next))
            ++next;
        if (current.isValid() && next < model()->columnCount()) {
            view()->setCurrentIndex(model()->index(current.row(), next));
            return true;
        }
        // The end of the row: save it and go on to the next one.
        if (kaydet() && current.isValid() && current.row() + 1 < model()->rowCount())
            view()->setCurrentIndex(model()->index(current.row() + 1, firstEditableColumn()));
        return true;
    }
    // While a row is being typed, a move saves it first. When the save succeeds, false lets the
    // view move the cursor.
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (moves && m_ds.isEditing())
        return !kaydet(); // a refused row keeps the cursor where it is
    return false;
}

} // namespace catalogues
