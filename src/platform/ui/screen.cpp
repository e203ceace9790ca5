#include "src/platform/ui/screen.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/databinder.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/keypreview.h"
#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

Screen::Screen(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    m_keys = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) {
        if (formKeyDown(target, e) || arrowKey(target, e))
            return true;
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        return false;
    });
}

// By now the derived screen's own members are gone, so nothing may call back
// into it: the keys and focus-out handlers go first, then the focus leaves,
// then the binder (it watches its editors and must not see one half destroyed),
// then the widgets, and last the logic they may still report to.
Screen::~Screen()
{
    m_keys->setHandler({});
    dropFocusOutHandlers(this);
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    delete m_form;
    m_form = nullptr;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    while (!m_owned.empty())
        m_owned.pop_back();
}

QWidget* Screen::editor(const QString& field) const { return m_form ? m_form->editor(field) : nullptr; }

Form& Screen::makeForm(db::Dataset* dataset, MessageService& messages)
{
    if (!m_form)
        m_form = new Form(this, dataset, messages);
    return *m_form;
}

DataBinder* Screen::binder() const { return m_form ? m_form->binder() : nullptr; }

void Screen::setArrowOrder(std::initializer_list<std::pair<QWidget*, QPair<QWidget*, QWidget*>>> order)
{
    for (const auto& [from, to] : order)
        m_arrows.insert(from, to);
}

bool Screen::arrowKey(QWidget* target, QKeyEvent* e)
{
    const int key = e->key();
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    const auto it = m_arrows.constFind(target);
    if (it == m_arrows.cend())
        return false;
    QWidget* to = key == Qt::Key_Up ? it->first : it->second;
    if (!to)
        return false;
    to->setFocus(Qt::OtherFocusReason);
    return true;
}

Screen::Screen(const ScreenSetup& setup, QWidget* parent) : Screen(parent)
{
    setObjectName(setup.name);
    setWindowTitle(setup.title);
    setEnterAsTab(setup.enterAsTab);
    if (setup.size.isValid())
        resize(setup.size);
}

QPushButton* Screen::button(const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    prepareCommandButton(b);
    return b;
}

std::function<void()> Screen::whenComplete(std::function<void()> save)
{
    return [this, save = std::move(save)] {
        if (!binder() || binder()->checkComplete())
            save();
    };
}

std::function<void()> Screen::andClose(std::function<void()> action)
{
    return [this, action = std::move(action)] {
        action();
        close();
    };
}

QLayout* Screen::formLayout() const { return m_form ? m_form->layout() : nullptr; }

void Screen::layOut(std::initializer_list<Part> parts, std::initializer_list<QPushButton*> buttons)
{
    auto* frame = new QVBoxLayout(this);
    addParts(frame, parts);
    if (buttons.size() == 0)
        return;
    frame->addLayout(buttonRow(buttons));
    // The buttons are made before the fields; Tab reaches them last, as they
    // stand. Tab order can only be set after a widget that takes the focus.
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus && std::find(buttons.begin(), buttons.end(), w) == buttons.end())
            last = w;
    }
    for (QPushButton* b : buttons) {
        if (last)
            setTabOrder(last, b);
        last = b;
    }
}

void Screen::setEnterAsTab(bool on) { m_keys->setEnterAsTab(on); }

void Screen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        formShow();
}

} // namespace ui
