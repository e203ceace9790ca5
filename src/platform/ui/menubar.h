#pragma once
// A window's menu bar made from a table of items: one menu for each run of
// items with the same menu title, in table order.
#include <QString>
#include <QVector>
#include <functional>

class QMenuBar;
class QObject;

namespace ui {

struct MenuItem {
    QString menu; // the menu's title
    QString text;
    QString screen; // the screen it opens, or an action of the window; the action's object name
    bool lineBefore = false;
};

// Fills `bar`: choosing an item calls `chosen` with the item's `screen`, and
// `opening` runs before any of the menus opens (to enable its items). Both are
// dropped with `context`.
void fillMenuBar(QMenuBar* bar, const QVector<MenuItem>& items, QObject* context,
                 const std::function<void(const QString&)>& chosen, const std::function<void()>& opening);

} // namespace ui
