/*
 * Filters a widget's mouse events, notes where a press happens and judges the line from there to
 * the release. Only the two end points count, not the path between them.
 */
#include "widgets/kcmousegestures.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>

KcMouseGestures::KcMouseGestures(QWidget *widget) : QObject(widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        // The mouse events of a scroll area arrive at its viewport.
        area->viewport()->installEventFilter(this);
        area->installEventFilter(this);
    }
    widget->installEventFilter(this);
}

bool KcMouseGestures::eventFilter(QObject *, QEvent *event)
{
    if (!enabled ||
        (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (modifiers != Qt::NoModifier && !(mouse->modifiers() & modifiers))
        return false;
    if (!(buttons & mouse->button()))
        return false;
    const QPoint position = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        pressPosition = position;
        return false;
    }
    const int dx = position.x() - pressPosition.x();
    const int dy = position.y() - pressPosition.y();
    const int length = std::abs(dx) + std::abs(dy);
    if (length < minimumLength)
        return false;
    const int width = std::abs(dx) + 1;
    const int height = std::abs(dy) + 1;
    // A stroke of 120 right and 20 up has length 140 and spans 121 by 21: 121 / 140 = 0.86 passes
    // a ratio of 0.8 and reports Right. With 40 up it is 121 / 160 = 0.76 and nothing is sent.
    // Equal sides report nothing either.
    if (height < width) {
        if (float(width) / float(length) >= ratio)
            Q_EMIT activated(int(dx > 0 ? Gesture::Right : Gesture::Left));
    } else if (width < height) {
        if (float(height) / float(length) >= ratio)
            Q_EMIT activated(int(dy > 0 ? Gesture::Down : Gesture::Up));
    }
    return false;
}
