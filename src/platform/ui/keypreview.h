#pragma once
// A window that sees every key before its controls do. The handler gets each
// key press aimed at a widget of the window (not of a dialog over it); when it
// returns true the key is used up. With Enter-as-Tab, an Enter the handler did
// not take moves the focus to the next field, as Tab does.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class QLineEdit;

namespace ui {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // `target` is the widget the key is aimed at (the focused one).
    using Handler = std::function<bool(QWidget* target, QKeyEvent*)>;
    KeyPreview(QWidget* window, Handler handler = {});
    ~KeyPreview() override;

    void setHandler(Handler h) { m_handler = std::move(h); }
    void setEnterAsTab(bool on) { m_enterAsTab = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
    bool m_enterAsTab = false;
};

// Moves the focus from the focused widget of `window` to the next (or previous)
// widget that takes the Tab key, wrapping around.
void focusNextField(QWidget* window, bool forward = true);
// The same, starting from `from`.
void focusNextField(QWidget* window, QWidget* from, bool forward = true);

// Calls `leave` whenever `widget` loses the focus ("on exit" logic of a field).
void onFocusOut(QWidget* widget, std::function<void()> leave);
// Calls `leave` when the user has typed in `edit` and then leaves it; every
// showing of the field starts afresh ("on exit" logic that recalculates).
void onEditedAndLeft(QLineEdit* edit, std::function<void()> leave);
// Drops every onFocusOut handler below `window` (a screen being destroyed).
void dropFocusOutHandlers(QWidget* window);

} // namespace ui
