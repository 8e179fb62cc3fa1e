#include "widgets/kcsmartpopupmenu.h"

#include <QKeyEvent>
#include <QMouseEvent>

KcSmartPopupMenu *KcSmartPopupMenu::current = nullptr;
bool KcSmartPopupMenu::releaseFlag = false;

KcSmartPopupMenu::KcSmartPopupMenu(QWidget *parent) : QMenu(parent) {}

KcSmartPopupMenu::~KcSmartPopupMenu()
{
    if (current == this)
        current = nullptr;
}

QAction *KcSmartPopupMenu::actionAt(const QPoint &point) const
{
    return QMenu::actionAt(point);
}

KcSmartPopupMenu *KcSmartPopupMenu::currentMenu()
{
    return current;
}

// Walks the open menus below the root, last action first, with the toolkit's
// own hit test of each menu. True only for an enabled plain item; a press
// outside every menu is left to the popup machinery, which closes the tree.
bool KcSmartPopupMenu::pressPicksItem(const QPoint &globalPos)
{
    if (!current)
        return false;
    QList<QMenu *> stack{current};
    while (!stack.isEmpty()) {
        QMenu *menu = stack.takeLast();
        if (!menu)
            continue;
        if (menu->isVisible()) {
            const QPoint local = menu->mapFromGlobal(globalPos);
            if (QAction *action = menu->QMenu::actionAt(local))
                return !action->isSeparator() && action->isEnabled() && !action->menu();
            if (menu->geometry().contains(globalPos))
                return false;
        }
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions)
            stack.append(action->menu());
    }
    return false;
}

void KcSmartPopupMenu::notePress(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        releaseFlag = pressPicksItem(event->globalPosition().toPoint());
}

void KcSmartPopupMenu::mousePressEvent(QMouseEvent *event)
{
    notePress(event);
    QMenu::mousePressEvent(event);
}

void KcSmartPopupMenu::mouseReleaseEvent(QMouseEvent *event)
{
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
