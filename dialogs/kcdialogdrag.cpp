/*
 * Turns mouse events into window moves: press records the offset that move subtracts from the
 * global pointer position.
 */
#include "dialogs/kcdialogdrag.h"

#include <QMouseEvent>
#include <QWidget>

void KcDialogDrag::press(const QWidget *window, const QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QRect frame = window->frameGeometry();
    offset = QPoint(at.x() + (frame.width() - window->width()) / 2, at.y() + (window->y() - frame.y()));
}

void KcDialogDrag::move(QWidget *window, const QMouseEvent *event) const
{
    if (offset.isNull())
        return;
    // A pointer at (500, 300) with offset (100, 20) puts the frame at (400, 280).
    window->move(event->globalPosition().toPoint() - offset);
}
