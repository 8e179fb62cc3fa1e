#ifndef MOUSEEVENTS_H
#define MOUSEEVENTS_H

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events sent straight to a widget, at a point in its coordinates,
// with the buttons held that a real mouse would report.

// button: the one that changed (none for a move); held: those down after it.
inline void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
}

inline void release(QWidget *widget, const QPointF &at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// A move with the left button held.
inline void drag(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

// A move with no button held.
inline void hover(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

#endif // MOUSEEVENTS_H
