/*
 * Moves a widget within its parent while its skinable reports an editing mode. A press stores the
 * grip in widget coordinates, later moves subtract it from the pointer's place, and a release
 * clears it, so a move with no press before it does nothing.
 */
#include "widgets/kceditingdrag.h"

#include "widgets/kaskinable.h"

#include <QMouseEvent>
#include <QWidget>

KcEditingDrag::KcEditingDrag(QWidget *givenWidget, KaSkinable *givenSkinable)
    : widget(givenWidget), skinable(givenSkinable)
{
}

bool KcEditingDrag::press(const QMouseEvent *event)
{
    if (!skinable->isEditing())
        return false;
    skinable->setSelected(true);
    heldAt = event->position().toPoint();
    widget->update();
    return true;
}

bool KcEditingDrag::move(const QMouseEvent *event)
{
    const QWidget *parent = widget->parentWidget();
    if (!skinable->isEditing() || !isHeld() || !parent)
        return false;
    // The event position is relative to the widget, which itself moves, so it is mapped first:
    // pointer (50, 40) in the parent, held at (8, 5), puts the widget at (42, 35).
    const QPoint mapped = widget->mapToParent(event->position().toPoint());
    if (!parent->rect().contains(mapped))
        return false;
    widget->move(mapped - heldAt);
    return true;
}

bool KcEditingDrag::release()
{
    if (!skinable->isEditing())
        return false;
    heldAt = QPoint();
    return true;
}

bool KcEditingDrag::key(int key)
{
    if (!skinable->isEditing())
        return false;
    switch (key) {
    case Qt::Key_Left:
        widget->move(widget->pos() + QPoint(-1, 0));
        return true;
    case Qt::Key_Right:
        widget->move(widget->pos() + QPoint(1, 0));
        return true;
    case Qt::Key_Up:
        widget->move(widget->pos() + QPoint(0, -1));
        return true;
    case Qt::Key_Down:
        widget->move(widget->pos() + QPoint(0, 1));
        return true;
    default:
        return false;
    }
}
