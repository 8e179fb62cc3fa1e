#include "widgets/wabstracrbutton.h"

#include "widgets/wabstractskinwidget.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace
{
constexpr int BaseRole = 1;
} // namespace

WAbstracrButton::WAbstracrButton(QWidget *parent) : QToolButton(parent) {}

void WAbstracrButton::applySkin()
{
    const QPixmap *base = pixmap(BaseRole);
    if (!base)
        return;
    setFixedSize(base->width() / qMax(1, frameCount), base->height());
    move(position());
    setGeometry(QRect());
}

QSize WAbstracrButton::sizeHint() const
{
    return QToolButton::sizeHint();
}

QSize WAbstracrButton::minimumSize() const
{
    return QWidget::minimumSize();
}

QSize WAbstracrButton::maximumSize() const
{
    return QWidget::maximumSize();
}

Qt::Orientations WAbstracrButton::expandingDirections() const
{
    return {};
}

void WAbstracrButton::setGeometry(const QRect &)
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect current = parent->geometry();
    if (current == parentRect)
        return;
    const QRect rect = anchoredRect(QWidget::geometry(), parentRect, current, 2);
    QWidget::setGeometry(rect);
    parentRect = current;
}

QRect WAbstracrButton::geometry() const
{
    return QWidget::geometry();
}

bool WAbstracrButton::isEmpty() const
{
    return false;
}

void WAbstracrButton::setToolTip(const QString &text)
{
    QWidget::setToolTip(text);
}

void WAbstracrButton::mousePressEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        setSelected(true);
        dragOffset = event->position().toPoint();
        emit signalSelected();
        update();
    } else {
        event->ignore();
    }
    QToolButton::mousePressEvent(event);
    pressedButtons = event->buttons();
    event->accept();
}

void WAbstracrButton::mouseMoveEvent(QMouseEvent *event)
{
    QToolButton::mouseMoveEvent(event);
    QWidget *parent = parentWidget();
    if ((mode() == 2 || mode() == 3) && !dragOffset.isNull() && parent) {
        const QPoint mapped = mapToParent(event->position().toPoint());
        if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
            move(mapped - dragOffset);
            emit signalMoved();
        }
    }
    event->accept();
}

void WAbstracrButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        dragOffset = QPoint();
        emit mouseReleased();
    } else {
        event->ignore();
    }
    QPointer<WAbstracrButton> alive(this);
    if (hovered) {
        if (buttonMenu && !buttonMenu->actions().isEmpty()) {
            buttonMenu->move(mapToGlobal(QPoint(0, height() - 1)));
            buttonMenu->exec();
            if (!alive)
                return;
            update();
        }
        if ((pressedButtons & Qt::MiddleButton) && !(event->buttons() & Qt::MiddleButton)) {
            pressedButtons &= ~Qt::MiddleButton;
            emit signalMiddleClicked();
            if (!alive)
                return;
        }
        if ((pressedButtons & Qt::RightButton) && !(event->buttons() & Qt::RightButton)) {
            pressedButtons &= ~Qt::RightButton;
            emit signalRightClicked();
            if (!alive)
                return;
        }
    }
    QToolButton::mouseReleaseEvent(event);
    event->accept();
}

void WAbstracrButton::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void WAbstracrButton::enterEvent(QEnterEvent *event)
{
    hovered = true;
    update();
    QToolButton::enterEvent(event);
}

void WAbstracrButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QToolButton::leaveEvent(event);
}
