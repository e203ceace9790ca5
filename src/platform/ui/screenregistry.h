#pragma once
// The program's screens by name. A screen is created once, on first use or in
// the start-up order, and kept; showing it again re-runs its show logic.
// A menu item whose screen is not registered is shown disabled.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

class ScreenRegistry {
public:
    using Factory = std::function<QDialog*(QWidget* parent)>;

    explicit ScreenRegistry(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* p) { m_parent = p; }

    void add(const QString& name, const Factory& factory);
    // What a menu item does instead of simply showing the screen.
    void setAction(const QString& name, const std::function<void()>& action);
    bool has(const QString& name) const;

    // The screen, created on first use; null when the name is not registered.
    QDialog* screen(const QString& name);
    template <class T> T* screenAs(const QString& name) { return qobject_cast<T*>(screen(name)); }
    bool isCreated(const QString& name) const;
    // Creates those of `names` that are registered, in that order.
    void createInOrder(const QStringList& names);
    // Shows the screen modally; returns when it closes.
    void showModal(const QString& name);
    // The menu action: the registered action, or showModal.
    void activate(const QString& name);

private:
    QWidget* m_parent;
    QHash<QString, Factory> m_factories;
    QHash<QString, std::function<void()>> m_actions;
    QHash<QString, QPointer<QDialog>> m_screens;
};

} // namespace ui
