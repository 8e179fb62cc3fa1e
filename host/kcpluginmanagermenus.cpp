// KcPluginManager: the actions add-ons place in the GUI's menus.
#include "host/kcpluginmanager.h"

#include <QAction>
#include <QMenu>

// Actions placed earlier are not moved to the new menus, and menuOfAction searches only the menus
// set here.
void KcPluginManager::setAddonMenus(QMenu *misc, QMenu *tray)
{
    miscMenu = misc;
    trayMenu = tray;
}

// A null target, as when the menu was not set, is refused here on behalf of the menu-specific
// methods.
bool KcPluginManager::addAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || addonId.isNull())
        return false;
    target->addAction(action);
    // One add-on can have many actions, but each pair is kept once, even when the same action goes
    // into both menus.
    if (!addonActions.contains(addonId, action))
        addonActions.insert(addonId, action);
    return true;
}

// The action must be recorded for this very add-on, so one add-on cannot take out another's. The
// pair stays in addonActions, so an action still in the other menu is found by removeAddonActions.
bool KcPluginManager::removeAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || !addonActions.contains(addonId, action) || !target->actions().contains(action))
        return false;
    target->removeAction(action);
    return true;
}

bool KcPluginManager::addMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return addAction(addonId, miscMenu, action);
}

bool KcPluginManager::addTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return addAction(addonId, trayMenu, action);
}

bool KcPluginManager::removeMiscMenuAction(const QUuid &addonId, QAction *action)
{
    return removeAction(addonId, miscMenu, action);
}

bool KcPluginManager::removeTrayMenuAction(const QUuid &addonId, QAction *action)
{
    return removeAction(addonId, trayMenu, action);
}

// The action recorded is the one that stands for the submenu in its parent, so taking it out hides
// the whole submenu.
QAction *KcPluginManager::addMiscMenu(const QUuid &addonId, QMenu *menu)
{
    if (!menu || !miscMenu)
        return nullptr;
    QAction *action = miscMenu->addMenu(menu);
    if (!action)
        return nullptr;
    if (!addonActions.contains(addonId, action))
        addonActions.insert(addonId, action);
    return action;
}

void KcPluginManager::removeAddonActions(const QUuid &addonId)
{
    for (QAction *action : addonActions.values(addonId)) {
        // An action may sit in both menus: the first pass takes it from the misc menu, the second
        // from the tray menu, and the third finds none and ends the loop.
        while (QWidget *menu = menuOfAction(action))
            menu->removeAction(action);
    }
    addonActions.remove(addonId);
}

QWidget *KcPluginManager::menuOfAction(QAction *action) const
{
    if (miscMenu && miscMenu->actions().contains(action))
        return miscMenu;
    if (trayMenu && trayMenu->actions().contains(action))
        return trayMenu;
    return nullptr;
}
