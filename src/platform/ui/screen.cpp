#include "screen.h"
#include "keypreview.h"
#include <QKeyEvent>
#include <QShowEvent>

namespace ui {

Screen::Screen(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    m_keys = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) {
        if (formKeyDown(target, e))
            return true;
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        return false;
    });
}

void Screen::setEnterAsTab(bool on) { m_keys->setEnterAsTab(on); }

void Screen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        formShow();
}

} // namespace ui
