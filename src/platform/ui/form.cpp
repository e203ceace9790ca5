/*
 * Builds editor widgets from FormRow descriptions, lays them out with labels, and chains their tab
 * order. Each add call sends its rows through create(), placed() and then a layout. create() makes
 * the widget for the row's kind and binds it through a DataBinder when a dataset was given. It
 * also registers the widget by field or name and gives it a default refusal handler. m_layout,
 * m_lastInOrder and the lookup lists persist across calls, so later rows continue the same grid
 * and tab order. Lists from withLists must be added before the Lookup rows that use them.
 */
#include "src/platform/ui/form.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/dbeditors.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/parts.h"
#include <QCompleter>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

// Without a dataset there is no binder, so create() registers editors but binds none; fillPanel
// relies on this.
Form::Form(QWidget* owner, db::Dataset* dataset, MessageService& messages)
    : QObject(owner), m_owner(owner), m_messages(messages)
{
    if (dataset)
        m_binder = new DataBinder(*dataset, messages, this);
}

// A layout of the form's own that no screen placed has no parent to delete it.
Form::~Form()
{
    if (m_layout && !m_layout->parent())
        delete m_layout;
}

// Always returns a widget. It is placed in the tab order unless it cannot take focus.
QWidget* Form::create(const FormRow& row)
{
    QWidget* w = nullptr;
    switch (row.kind) {
    case Editor::Text: {
        auto* e = new DbEdit(m_owner);
        e->setUpperCase(row.upper);
        if (!row.pattern.isEmpty())
            e->setPattern(row.pattern, row.patternMessage);
        if (row.password)
            e->setPasswordHash();
        if (row.maxLength > 0)
            e->setMaxLength(row.maxLength);
        if (!row.format.isEmpty())
            e->setDisplayFormat(row.format);
        if (row.alignment)
            e->setAlignment(row.alignment);
        if (!row.suggestions.isEmpty()) {
            auto* completer = new QCompleter(row.suggestions, e);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            e->setCompleter(completer);
        }
        // A shownOnly row is also read-only, and further down it loses focus, so Tab skips it.
        e->setReadOnly(row.readOnly || row.shownOnly);
        w = e;
        break;
    }
    case Editor::Memo: {
        auto* e = new DbMemo(m_owner);
        // The height holds row.lines lines plus 12 pixels; a line spacing of 16 with 3 lines gives
        // 60.
        if (row.lines > 0)
            e->setFixedHeight(e->fontMetrics().lineSpacing() * row.lines + 12);
        if (row.maxHeight > 0)
            e->setMaximumHeight(row.maxHeight);
        w = e;
        break;
    }
    case Editor::Date: w = new DbDateEdit(m_owner); break;
    case Editor::Time: w = new DbTimeEdit(m_owner); break;
    case Editor::Phone: {
        auto* e = new DbMaskEdit(m_owner);
        e->setTelephoneMask();
        w = e;
        break;
    }
    case Editor::Combo: {
        auto* e = new DbComboBox(m_owner);
        e->setItems(row.items);
        w = e;
        break;
    }
    case Editor::Lookup: {
        auto* e = new DbLookupCombo(m_owner);
        // A list set on the row wins; otherwise the list registered under the key field's name is
        // used.
        db::Dataset* list = row.lookup.list ? row.lookup.list : m_lists.value(row.lookup.key);
        if (!list)
            qWarning("ui::Form: the row \"%s\" has no list to choose from", qPrintable(row.caption));
        e->setLookup(list, row.lookup.key, row.lookup.display);
        w = e;
        break;
    }
    case Editor::Check: w = new DbCheckBox(row.boxText, m_owner); break;
    case Editor::Widget:
        // A table kept as a constant names the screen's widget instead of pointing at it.
        w = row.widget || row.name.isEmpty() ? row.widget
                                             : m_owner->findChild<QWidget*>(row.name, Qt::FindDirectChildrenOnly);
        break;
    case Editor::Plain: {
        auto* e = new QLineEdit(m_owner);
        if (row.password)
            setHashEcho(e);
        w = e;
        break;
    }
    }
    if (!w) {
        // A Widget row without its widget: a blank keeps the other rows in place.
        qWarning("ui::Form: the row \"%s\" has no widget", qPrintable(row.caption));
        w = new QWidget(m_owner);
    }
    if (row.shownOnly)
        w->setFocusPolicy(Qt::NoFocus);
    if (row.maxWidth > 0)
        w->setMaximumWidth(row.maxWidth);
    // Plain line edits, Widget rows that are not editors, and blanks are registered and chained
    // but never bound.
    auto* editor = dynamic_cast<FieldEditor*>(w);
    if (!row.field.isEmpty()) {
        if (editor && m_binder)
            m_binder->bind(editor, row.field);
        m_editors.insert(row.field, w);
        // A Widget row keeps the object name the screen gave it, since that name may be what found
        // it.
        if (row.kind != Editor::Widget)
            w->setObjectName(row.field);
    } else if (!row.name.isEmpty()) {
        m_editors.insert(row.name, w);
        w->setObjectName(row.name);
    }
    // Only an editor without a handler gets this warning-box handler, so one set earlier by the
    // screen stays.
    if (editor && !editor->refused)
        editor->refused = [this](const QString& message) { m_messages.warning(QStringLiteral("Uyarı"), message); };
    chain(w);
    return w;
}

// A "…" button or a trailing widget sits tight against its editor; a trailing
// widget after a "…" button keeps the normal spacing.
QWidget* Form::placed(const FormRow& row, QWidget* editor)
{
    // A spacing of -1 keeps the layout's default. The first widget takes stretch 1, so the second
    // keeps its own size.
    auto box = [this](QWidget* first, QWidget* second, int spacing) {
        auto* w = new QWidget(m_owner);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        if (spacing >= 0)
            h->setSpacing(spacing);
        h->addWidget(first, 1);
        h->addWidget(second);
        return w;
    };
    QWidget* shown = editor;
    if (row.search) {
        // Search buttons are collected in row order in m_searchButtons.
        QToolButton* b = toolButton(m_owner, QStringLiteral("…"));
        m_searchButtons << b;
        shown = box(editor, b, 2);
    }
    if (row.trailing)
        shown = box(shown, row.trailing, row.search ? -1 : 2);
    return shown;
}

// Tab and Enter follow the rows as they stand, across every addRows call.
void Form::chain(QWidget* editor)
{
    // Each focusable widget is placed after the previous one in the chain, across all rows of all
    // calls.
    if (editor->focusPolicy() == Qt::NoFocus)
        return;
    if (m_lastInOrder)
        QWidget::setTabOrder(m_lastInOrder, editor);
    m_lastInOrder = editor;
}

Form& Form::withLists(const LookupLists& lists)
{
    m_lists.insert(lists);
    return *this;
}

void Form::addRows(QGridLayout* grid, std::span<const FormRow> rows, int perLine)
{
    // With perLine 2, row index 3 goes to line first+1 with column 2; its label takes column 2 and
    // its editor column 3.
    const int first = grid->count() == 0 ? 0 : grid->rowCount();
    int i = 0;
    for (const FormRow& row : rows) {
        QWidget* editor = create(row);
        const int line = first + i / perLine;
        const int column = (i % perLine) * 2;
        grid->addWidget(new QLabel(row.caption, m_owner), line, column,
                        row.kind == Editor::Memo ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(placed(row, editor), line, column + 1);
        ++i;
    }
}

void Form::addRows(std::span<const FormRow> rows, int perLine)
{
    // Rows go on into the same grid across calls. Column 1, the first editor column, takes the
    // extra width.
    auto* grid = qobject_cast<QGridLayout*>(m_layout);
    if (!grid) {
        grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        m_layout = grid;
    }
    addRows(grid, rows, perLine);
}

void Form::addLines(std::span<const FormRow> rows)
{
    auto* lines = qobject_cast<QFormLayout*>(m_layout);
    if (!lines) {
        lines = new QFormLayout;
        m_layout = lines;
    }
    addRows(lines, rows);
}

void Form::addRows(QFormLayout* layout, std::span<const FormRow> rows)
{
    for (const FormRow& row : rows) {
        QWidget* editor = create(row);
        layout->addRow(row.caption, placed(row, editor));
    }
}

// The form is parented to the panel and has no dataset, so its editors stay unbound. The buttons
// sit on a new row below, spanning the label and editor columns, and follow the rows in the tab
// order.
Form& fillPanel(QFrame* panel, MessageService& messages, std::initializer_list<FormRow> rows,
                std::initializer_list<QPushButton*> buttons)
{
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(18, 18, 18, 18);
    grid->setVerticalSpacing(8);
    auto* form = new Form(panel, nullptr, messages);
    form->addRows(grid, std::span(rows.begin(), rows.size()));
    grid->addLayout(buttonRow(buttons, 0), grid->rowCount(), 0, 1, 2);
    for (QPushButton* b : buttons)
        form->appendToOrder(b);
    return *form;
}

} // namespace ui
