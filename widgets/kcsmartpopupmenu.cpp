/*
 * Follows one open menu tree through two static members shared by all instances: the root menu and
 * whether the next release closes the tree. The first menu shown becomes the root, and hiding or
 * destroying it clears the pointer. A press is classified against the whole tree and noted in the
 * flag; the release consumes the flag, lets QMenu handle the event and then hides the root. A
 * press outside goes through QMenu first and is then posted to the application's widget under it.
 */
#include "widgets/kcsmartpopupmenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

KcSmartPopupMenu *KcSmartPopupMenu::current = nullptr;
bool KcSmartPopupMenu::releaseFlag = false;

KcSmartPopupMenu::KcSmartPopupMenu(QWidget *parent) : QMenu(parent) {}

KcSmartPopupMenu::~KcSmartPopupMenu()
{
    // By the time QWidget's destructor hides the menu, this class's hideEvent is no longer
    // reached, so the pointer must be cleared here.
    if (current == this)
        current = nullptr;
}

// QMenu::actionAt is not virtual; this one hides it, and QMenu's own event handling does not call
// it.
QAction *KcSmartPopupMenu::actionAt(const QPoint &point) const
{
    return QMenu::actionAt(point);
}

KcSmartPopupMenu *KcSmartPopupMenu::currentMenu()
{
    return current;
}

// Walks the open menus below the root, last action first, with the toolkit's
// own hit test of each menu.
KcSmartPopupMenu::PressPlace KcSmartPopupMenu::placeOf(const QPoint &globalPos)
{
    if (!current)
        return PressPlace::Outside;
    QList<QMenu *> stack{current};
    while (!stack.isEmpty()) {
        QMenu *menu = stack.takeLast();
        // Actions without a submenu put null on the stack.
        if (!menu)
            continue;
        if (menu->isVisible()) {
            const QPoint local = menu->mapFromGlobal(globalPos);
            if (QAction *action = menu->QMenu::actionAt(local)) {
                const bool plain = !action->isSeparator() && action->isEnabled() && !action->menu();
                return plain ? PressPlace::Item : PressPlace::Inside;
            }
            // Inside the menu but on no action, such as its margins.
            if (menu->geometry().contains(globalPos))
                return PressPlace::Inside;
        }
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions)
            stack.append(action->menu());
    }
    return PressPlace::Outside;
}

void KcSmartPopupMenu::notePress(QMouseEvent *event)
{
    // Other buttons leave the earlier decision as it is.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        releaseFlag = placeOf(event->globalPosition().toPoint()) == PressPlace::Item;
}

void KcSmartPopupMenu::mousePressEvent(QMouseEvent *event)
{
    notePress(event);
    const QPoint global = event->globalPosition().toPoint();
    // Must be asked before QMenu sees the press: that can hide the root and clear current, after
    // which placeOf answers Outside for every point.
    const bool outside = placeOf(global) == PressPlace::Outside;
    // Keeps Qt from replaying the press itself when the popup closes, which would deliver it
    // twice.
    if (outside)
        setAttribute(Qt::WA_NoMouseReplay);
    QMenu::mousePressEvent(event);
    if (!outside)
        return;
    // The popup closed on a press that belongs to another of our windows:
    // hand it on (the X11 pointer grab gave it to the menu).
    QWidget *target = QApplication::widgetAt(global);
    // No widget is found over another application's window. The event is posted, so it arrives
    // after this handler has returned, and the queue owns it.
    if (target && !qobject_cast<QMenu *>(target->window()))
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonPress, target->mapFromGlobal(global), global,
                                    event->button(), event->buttons(), event->modifiers()));
}

void KcSmartPopupMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken and cleared before QMenu runs, because the triggered action may open another menu.
    const bool close = releaseFlag;
    releaseFlag = false;
    // A release on a separator picks nothing; the toolkit would close the
    // menu there.
    const QAction *action = QMenu::actionAt(event->position().toPoint());
    if (action && action->isSeparator()) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
    // Checked again because QMenu may already have closed the root, and hideEvent then cleared the
    // pointer.
    if (close && current)
        current->hide();
}

void KcSmartPopupMenu::keyPressEvent(QKeyEvent *event)
{
    QMenu::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        hide();
}

void KcSmartPopupMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // A submenu opening under a root changes neither the root nor the noted press.
    if (!current) {
        current = this;
        releaseFlag = false;
    }
}

void KcSmartPopupMenu::hideEvent(QHideEvent *event)
{
    QMenu::hideEvent(event);
    if (current == this)
        current = nullptr;
}
