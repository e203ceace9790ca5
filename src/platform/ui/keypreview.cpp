/*
 * Lets one window see each key press before its controls do. A filter on the whole application
 * picks out key presses aimed at widgets of that window and hands each one to the handler once. A
 * plain Enter the handler did not take becomes a move to the next field. focusNextField walks the
 * focus chain to the next widget that takes Tab. The focus-out helpers attach small event watchers
 * parented to the widget, so they die with it; onFocusOut watchers share one object name so
 * dropFocusOutHandlers can find them.
 */
#include "src/platform/ui/keypreview.h"
#include <QLineEdit>
#include <memory>
#include <utility>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace ui {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    // Filtering the application rather than the window catches keys sent to any child, however
    // deep.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Keys for another window, such as a dialog over this one, pass by, and so does every key
    // while the window is disabled.
    if (w->window() != m_window || !m_window->isEnabled())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the focused widget did not take travels on to its parents; it was
    // seen here already when it reached the focused widget.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != w && focused->window() == m_window && w->isAncestorOf(focused))
        return false;
    QWidget* focus = w;
    if (m_handler && m_handler(focus, key))
        return true;
    // Only Return or keypad Enter with no modifier but the keypad flag counts, so Shift+Enter or
    // Ctrl+Enter stay with the widget.
    if (m_enterAsTab && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A push button keeps Enter for itself: it means "press me".
        if (qobject_cast<QPushButton*>(focus))
            return false;
        focusNextField(m_window, focus);
        return true;
    }
    return false;
}

static bool takesTab(QWidget* w, QWidget* window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)
           && !w->focusProxy();
}

void focusNextField(QWidget* window, bool forward) { focusNextField(window, QApplication::focusWidget(), forward); }

void focusNextField(QWidget* window, QWidget* from, bool forward)
{
    QWidget* current = from;
    // With no focus in this window, the walk starts at the window itself.
    if (!current || current->window() != window)
        current = window;
    QWidget* w = current;
    // The chain is circular, so the walk wraps. It stops on coming back to where it began (nothing
    // takes Tab), on a null link, or after 10000 steps if it never meets the start again.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == current)
            return;
        if (takesTab(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

namespace {
const QString kName = QStringLiteral("ui_focusOutWatcher");

// Runs `f` whenever the widget sees an event of one type.
class EventWatcher : public QObject {
public:
    EventWatcher(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), m_type(type), m_f(std::move(f))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == m_type)
            m_f();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_f;
};
} // namespace

void onFocusOut(QWidget* widget, std::function<void()> leave)
{
    (new EventWatcher(widget, QEvent::FocusOut, std::move(leave)))->setObjectName(kName);
}

void onEditedAndLeft(QLineEdit* edit, std::function<void()> leave)
{
    // One flag is shared by three handlers. textEdited sets it for typing but not for setText, and
    // exchange clears it before leave runs. Leaving without typing therefore calls nothing, and
    // each edit calls leave once.
    auto edited = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edited] { *edited = true; });
    onFocusOut(edit, [edited, leave = std::move(leave)] {
        if (std::exchange(*edited, false))
            leave();
    });
    // A new showing of the field (its screen opens again) starts afresh.
    new EventWatcher(edit, QEvent::Show, [edited] { *edited = false; });
}

// findChildren searches the whole tree below the window. The Show watcher of onEditedAndLeft has
// no name, so it stays.
void dropFocusOutHandlers(QWidget* window) { qDeleteAll(window->findChildren<QObject*>(kName)); }

} // namespace ui
