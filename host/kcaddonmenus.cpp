/*
 * Places add-on actions in widgets and records them by add-on id, so that removeAddonActions() can
 * later take them out of both menus. The menus are held by QPointer and turn null when they are
 * deleted elsewhere.
 */
#include "host/kcaddonmenus.h"

#include <QAction>
#include <QMenu>

void KcAddonMenus::setMenus(QMenu *miscMenu, QMenu *trayMenu)
{
    misc = miscMenu;
    tray = trayMenu;
}

QMenu *KcAddonMenus::miscMenu() const
{
    return misc;
}

QMenu *KcAddonMenus::trayMenu() const
{
    return tray;
}

bool KcAddonMenus::addAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || addonId.isNull())
        return false;
    target->addAction(action);
    // A multimap would store the same pair twice; the action may still be added to several
    // targets.
    if (!actions.contains(addonId, action))
        actions.insert(addonId, action);
    return true;
}

bool KcAddonMenus::removeAction(const QUuid &addonId, QWidget *target, QAction *action)
{
    if (!target || !action || !actions.contains(addonId, action) || !target->actions().contains(action))
        return false;
    target->removeAction(action);
    return true;
}

QAction *KcAddonMenus::addMiscMenu(const QUuid &addonId, QMenu *menu)
{
    if (!menu || !misc)
        return nullptr;
    QAction *action = misc->addMenu(menu);
    if (!action)
        return nullptr;
    if (!actions.contains(addonId, action))
        actions.insert(addonId, action);
    return action;
}

void KcAddonMenus::removeAddonActions(const QUuid &addonId)
{
    for (QAction *action : actions.values(addonId)) {
        // One action can be in both menus: the first round takes it out of misc, the next finds it
        // in tray, and null ends the loop.
        while (QWidget *menu = menuOfAction(action))
            menu->removeAction(action);
    }
    actions.remove(addonId);
}

QWidget *KcAddonMenus::menuOfAction(QAction *action) const
{
    if (misc && misc->actions().contains(action))
        return misc;
    if (tray && tray->actions().contains(action))
        return tray;
    return nullptr;
}
