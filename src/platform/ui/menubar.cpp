/*
 * Builds a menu bar from a flat table, starting a new menu whenever an item's title differs from
 * the one before it: titles A, A, B, A give menus A, B and then A again.
 */
#include "src/platform/ui/menubar.h"
#include <QMenuBar>

namespace ui {

void fillMenuBar(QMenuBar* bar, const QVector<MenuItem>& items, QObject* context,
                 const std::function<void(const QString&)>& chosen, const std::function<void()>& opening)
{
    // Keeps the bar inside the window rather than in a platform's global menu bar.
    bar->setNativeMenuBar(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    QMenu* menu = nullptr;
    QString menuName;
    for (const MenuItem& item : items) {
        if (!menu || item.menu != menuName) {
            menu = bar->addMenu(item.menu);
            menuName = item.menu;
            QObject::connect(menu, &QMenu::aboutToShow, context, opening);
        }
        if (item.lineBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(item.text);
        a->setObjectName(item.screen);
        QObject::connect(a, &QAction::triggered, context, [chosen, screen = item.screen] { chosen(screen); });
    }
}

} // namespace ui
