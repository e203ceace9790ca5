#pragma once
// A modal screen: created once and kept for the life of the program; its show
// logic (formShow) runs every time it is shown. Esc closes it.
//
// The screen owns its teardown: its logic objects (made with own()) outlive
// every widget, the focus-out handlers are dropped before any widget goes and
// the form's binder goes before the editors it watches. No screen needs a
// destructor of its own.
#include "src/platform/ui/parts.h"
#include <QDialog>
#include <QPushButton>
#include <QHash>
#include <QPair>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {
class Dataset;
}

namespace ui {

class DataBinder;
class Form;
class QLayoutPart;
class KeyPreview;
class MessageService;

// What every screen states first: its name (see screennames.h), title and size,
// and whether Enter moves to the next field as Tab does.
struct ScreenSetup {
    QString name = {};
    QString title = {};
    QSize size = {};
    bool enterAsTab = false;
};

class Screen : public QDialog {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    Screen(const ScreenSetup& setup, QWidget* parent);
    ~Screen() override;
    KeyPreview* keyPreview() const { return m_keys; }
    // The editor bound to a field of the screen's form (or an unbound one by its
    // name); null when there is none or it is not a T.
    QWidget* editor(const QString& field) const;
    template <class T> T* editorAs(const QString& field) const { return dynamic_cast<T*>(editor(field)); }

protected:
    // Runs on every showing; reloads what the screen shows.
    virtual void formShow() {}
    // Keys seen before the controls; return true to use the key up. Esc closes
    // the screen unless this takes it.
    virtual bool formKeyDown(QWidget* target, QKeyEvent* e)
    {
        Q_UNUSED(target);
        Q_UNUSED(e);
        return false;
    }
    void showEvent(QShowEvent* e) override;
    void setEnterAsTab(bool on);

    // An object the screen keeps until its widgets are gone (its logic):
    // declare the member as a reference and initialise it with own<T>(...).
    template <class T, class... Args> T& own(Args&&... args)
    {
        auto p = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *p;
        m_owned.push_back(std::move(p));
        return ref;
    }
    // The screen's form over `dataset` (null: unbound editors), made on the first call.
    Form& makeForm(db::Dataset* dataset, MessageService& messages);
    Form& form() const { return *m_form; }
    DataBinder* binder() const;
    // Up and Down between fields: each widget with the field above and below
    // it (null: the key stays with the widget). Keys formKeyDown did not take.
    // A command button of the screen (see buttonrow.h) that runs `onClick`.
    template <class F> QPushButton* button(const QString& caption, F&& onClick)
    {
        QPushButton* b = button(caption);
        connect(b, &QPushButton::clicked, this, std::forward<F>(onClick));
        return b;
    }
    QPushButton* button(const QString& caption);
    // What a "Kaydet" button runs: `save`, once every field the form requires is filled.
    std::function<void()> whenComplete(std::function<void()> save);
    // What a button runs that does `action` and then closes the screen.
    std::function<void()> andClose(std::function<void()> action);
    // The usual frame: `parts` from top to bottom, the form's own layout where
    // formLayout() is named, and `buttons` right-aligned at the foot, last in the Tab order.
    void layOut(std::initializer_list<Part> parts, std::initializer_list<QPushButton*> buttons = {});
    QLayout* formLayout() const;
    void setArrowOrder(std::initializer_list<std::pair<QWidget*, QPair<QWidget*, QWidget*>>> order);

private:
    bool arrowKey(QWidget* target, QKeyEvent* e);

    KeyPreview* m_keys;
    Form* m_form = nullptr;
    QHash<QWidget*, QPair<QWidget*, QWidget*>> m_arrows; // Up, Down
    std::vector<std::shared_ptr<void>> m_owned;
};

// A screen with one logic object of its own, made from `args` before the
// screen's widgets and kept until they are gone (see own()).
template <class Logic> class ScreenWith : public Screen {
public:
    Logic& logic() { return m_logic; }

protected:
    template <class... Args>
    ScreenWith(const ScreenSetup& setup, QWidget* parent, Args&&... args)
        : Screen(setup, parent), m_logic(own<Logic>(std::forward<Args>(args)...))
    {}
    Logic& m_logic;
};

} // namespace ui
