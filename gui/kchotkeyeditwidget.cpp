#include "gui/kchotkeyeditwidget.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

KcHotkeyEditWidget::KcHotkeyEditWidget(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QRect KcHotkeyEditWidget::clearButtonRect() const
{
    const int w = width() - 1;
    const int h = height() - 1;
    return QRect(QPoint(w - h + 3, 3), QPoint(w - 3, h - 3));
}

void KcHotkeyEditWidget::mousePressEvent(QMouseEvent *)
{
    update();
}

void KcHotkeyEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (clearButtonRect().contains(event->position().toPoint())) {
        clear();
        Q_EMIT finished();
        return;
    }
    update();
}

void KcHotkeyEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(clearButtonRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
    update();
}

void KcHotkeyEditWidget::keyPressEvent(QKeyEvent *event)
{
    // A modifier pressed alone counts as held, whether or not the platform
    // already reports it among the event's modifiers.
    Qt::KeyboardModifiers modifiers = event->modifiers();
    int key = event->key();
    switch (key) {
    case Qt::Key_Shift:
        modifiers |= Qt::ShiftModifier;
        key = 0;
        break;
    case Qt::Key_Control:
        modifiers |= Qt::ControlModifier;
        key = 0;
        break;
    case Qt::Key_Meta:
        modifiers |= Qt::MetaModifier;
        key = 0;
        break;
    case Qt::Key_Alt:
        modifiers |= Qt::AltModifier;
        key = 0;
        break;
    default:
        break;
    }
    setText(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::NativeText));
    if (key != 0)
        Q_EMIT finished();
}

void KcHotkeyEditWidget::enterEvent(QEnterEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void KcHotkeyEditWidget::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const QRect button = clearButtonRect();
    const bool hovered = button.contains(mapFromGlobal(QCursor::pos())) && underMouse();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().base());
    painter.setPen(QPen(hovered ? Qt::black : Qt::gray, 2));
    painter.drawRoundedRect(button, 1, 1);
    painter.drawLine(button.left() + 4, button.top() + 4, button.right() - 3, button.bottom() - 3);
    painter.drawLine(button.right() - 3, button.top() + 4, button.left() + 4, button.bottom() - 3);
}
