#ifndef KCADDONMENUS_H
#define KCADDONMENUS_H

#include <QMultiMap>
#include <QPointer>
#include <QUuid>

class QAction;
class QMenu;
class QWidget;

// The two GUI menus add-ons place actions in (the misc menu and the tray
// menu; not owned, null until handed over), and the actions and sub-menu
// actions each add-on placed there, so that they leave with the add-on.
// GUI thread only.
class KcAddonMenus
{
public:
    void setMenus(QMenu *miscMenu, QMenu *trayMenu);
    QMenu *miscMenu() const;
    QMenu *trayMenu() const;

    // False when target or action is null or addonId is null; otherwise
    // adds action to target and records it under addonId (once).
    bool addAction(const QUuid &addonId, QWidget *target, QAction *action);
    // False when target or action is null, when action is not recorded
    // under addonId or when target does not hold it; otherwise takes it out
    // of target (the record stays).
    bool removeAction(const QUuid &addonId, QWidget *target, QAction *action);
    // Adds menu as a sub-menu of the misc menu and records its action under
    // addonId (once); null when menu is null, there is no misc menu or
    // adding fails.
    QAction *addMiscMenu(const QUuid &addonId, QMenu *menu);
    // Takes the add-on's actions out of both menus and forgets them.
    void removeAddonActions(const QUuid &addonId);
    // The misc menu when it holds action, else the tray menu when it does,
    // else null.
    QWidget *menuOfAction(QAction *action) const;

private:
    QPointer<QMenu> misc;
    QPointer<QMenu> tray;
    QMultiMap<QUuid, QAction *> actions;
};

#endif // KCADDONMENUS_H
