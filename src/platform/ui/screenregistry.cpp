/*
 * Keeps three tables keyed by screen name: factories, optional menu actions, and the dialogs
 * already built. screen() builds a dialog on first request and caches it. The cache holds
 * QPointers, so a dialog deleted elsewhere reads as null and is built again on its next request.
 */
#include "src/platform/ui/screenregistry.h"
#include <QDialog>

namespace ui {

void ScreenRegistry::add(const QString& name, const Factory& factory) { m_factories.insert(name, factory); }

void ScreenRegistry::setAction(const QString& name, const std::function<void()>& action)
{
    m_actions.insert(name, action);
}

bool ScreenRegistry::has(const QString& name) const { return m_factories.contains(name) || m_actions.contains(name); }

// A registered screen that was deleted counts as not created, because its QPointer has gone null.
bool ScreenRegistry::isCreated(const QString& name) const { return m_screens.value(name) != nullptr; }

QDialog* ScreenRegistry::screen(const QString& name)
{
    if (QDialog* d = m_screens.value(name))
        return d;
    const auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd())
        return nullptr;
    // The factory receives the current parent, and the registry then overwrites the dialog's
    // object name with the lookup name.
    QDialog* d = (*it)(m_parent);
    d->setObjectName(name);
    m_screens.insert(name, d);
    return d;
}

void ScreenRegistry::createInOrder(const QStringList& names)
{
    for (const QString& n : names)
        screen(n);
}

void ScreenRegistry::showModal(const QString& name)
{
    if (QDialog* d = screen(name))
        d->exec();
}

// An action takes precedence over showing; a name with only an action has no screen, so screen()
// returns null for it.
void ScreenRegistry::activate(const QString& name)
{
    const auto it = m_actions.constFind(name);
    if (it != m_actions.constEnd())
        (*it)();
    else
        showModal(name);
}

} // namespace ui
