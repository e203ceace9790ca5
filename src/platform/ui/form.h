#pragma once
// A form described by a table of rows: each row names its caption, the kind of
// editor, the bound field and a few options. The form creates the editors,
// binds them to one dataset, names them after their field, lays them out as
// "caption | editor" lines and chains them in the Tab/Enter order of the rows.
#include "src/platform/ui/lookuplists.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>

class QFormLayout;
class QFrame;
class QPushButton;
class QGridLayout;
class QLayout;
class QToolButton;
class QWidget;

namespace db {
class Dataset;
}

namespace ui {

class DataBinder;
class MessageService;

enum class Editor {
    Text,   // one line of text
    Memo,   // several lines
    Date,   // dd.mm.yyyy with a calendar button
    Time,   // hh:mm
    Phone,  // a telephone number mask
    Combo,  // a fixed list of texts (`items`)
    Lookup, // a key chosen by its name from a list dataset (`lookup`)
    Check,  // a check box (`boxText` beside it)
    Widget, // a widget the screen made itself (`widget`); bound when it is a field editor
    Plain,  // a plain line of text, never bound nor checked (`password` hides it)
};

// Where a lookup combo takes its choices from. A row of a form table kept as
// a constant names no list: the form takes the one given for `key` (see Form::withLists).
struct Lookup {
    db::Dataset* list = nullptr;
    QString key = {};
    QString display = {};
};

// The fields keep the order a form table names them in (designated
// initialisers must follow it), not the order that packs them tightest.
struct FormRow { // NOLINT(clang-analyzer-optin.performance.Padding)
    QString caption = {};
    Editor kind = Editor::Text;
    QString field = {};          // the bound column; empty leaves the editor unbound
    QStringList items = {};      // Combo
    Lookup lookup = {};          // Lookup
    bool upper = false;          // typed letters become capitals (Turkish rules)
    bool readOnly = false;       // not editable, still reached by Tab
    bool shownOnly = false;      // not editable and never focused
    QString pattern = {};        // what typed text must match (a regular expression)
    QString patternMessage = {}; // why text that does not match is refused
    int maxLength = 0;
    QString format = {};          // Text: how a read-only number is shown, e.g. ",0.00"
    Qt::Alignment alignment = {}; // Text: where the text stands (left when not given)
    QStringList suggestions = {}; // Text: offered as the user types (any case)
    int maxWidth = 0;
    bool password = false;       // shown as #####
    int lines = 0;               // Memo: as high as this many lines
    int maxHeight = 0;           // Memo: at most this many pixels high
    QString boxText = {};        // Check: the text beside the box
    bool search = false;         // a "…" button after the editor (see searchButtons())
    QWidget* trailing = nullptr; // a widget after the editor (and its "…" button)
    QWidget* widget = nullptr;   // Widget: the editor itself (or the owner's child called `name`)
    QString name = {};           // the object name of an unbound editor (a bound one is named after its field)
};

class Form : public QObject {
    Q_OBJECT
public:
    // `owner` parents every widget the form makes. Without a dataset the
    // editors stay unbound (search fields); `messages` shows why typed text was refused.
    Form(QWidget* owner, db::Dataset* dataset, MessageService& messages);
    ~Form() override;

    DataBinder* binder() const { return m_binder; }
    // The lists of the Lookup rows that name none (tables kept as constants).
    Form& withLists(const LookupLists& lists);
    // Creates, binds and names the editors of `rows` and lays them out one row
    // a line, from the grid's next free line, `perLine` caption/editor pairs a line.
    // A table may be written in place or kept as a constant array at file scope.
    void addRows(QGridLayout* grid, std::span<const FormRow> rows, int perLine = 1);
    void addRows(QFormLayout* layout, std::span<const FormRow> rows);
    // The same into the form's own layout (see layout()): a grid whose editor
    // column takes the spare width, or "caption | editor" lines.
    void addRows(std::span<const FormRow> rows, int perLine = 1);
    void addLines(std::span<const FormRow> rows);
    void addRows(QGridLayout* grid, std::initializer_list<FormRow> rows, int perLine = 1)
    {
        addRows(grid, std::span(rows.begin(), rows.size()), perLine);
    }
    void addRows(std::initializer_list<FormRow> rows, int perLine = 1)
    {
        addRows(std::span(rows.begin(), rows.size()), perLine);
    }
    void addLines(std::initializer_list<FormRow> rows) { addLines(std::span(rows.begin(), rows.size())); }
    // The form's own layout, made by the first addRows or addLines without one;
    // the screen places it (Screen::layOut). Null until then.
    QLayout* layout() const { return m_layout; }

    // The editor of a field, or of an unbound row by its name; null when there is none.
    QWidget* editor(const QString& field) const { return m_editors.value(field); }
    template <class T> T* editorAs(const QString& field) const { return dynamic_cast<T*>(editor(field)); }
    // `w` comes next in the Tab/Enter order, after the rows so far.
    void appendToOrder(QWidget* w) { chain(w); }
    // The "…" buttons of the rows that asked for one, in row order.
    const QList<QToolButton*>& searchButtons() const { return m_searchButtons; }

private:
    QWidget* create(const FormRow& row);
    // The editor as placed: with its "…" button and trailing widget when it has them.
    QWidget* placed(const FormRow& row, QWidget* editor);
    void chain(QWidget* editor);

    QWidget* m_owner;
    MessageService& m_messages;
    DataBinder* m_binder = nullptr;
    QHash<QString, QWidget*> m_editors;
    QList<QToolButton*> m_searchButtons;
    QWidget* m_lastInOrder = nullptr;
    LookupLists m_lists;
    QLayout* m_layout = nullptr;
};

// A framed panel holding a form over no dataset (a login or a question of its
// own): `rows` in a grid with room around it, `buttons` in a row under them as
// wide as their captions, last in the Tab order. The form is the panel's.
Form& fillPanel(QFrame* panel, MessageService& messages, std::initializer_list<FormRow> rows,
                std::initializer_list<QPushButton*> buttons);

} // namespace ui
