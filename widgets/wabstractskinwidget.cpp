#include "widgets/wabstractskinwidget.h"

#include "skins/kcskinelement.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace
{
constexpr int BaseRole = 1;
}

bool moveSkinnedByKey(QWidget *widget, int key)
{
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

WAbstractSkinWidget::WAbstractSkinWidget(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
}

void WAbstractSkinWidget::applySkin()
{
    const QPixmap *base = pixmap(BaseRole);
    if (!base)
        return;
    setFixedSize(base->size());
    move(position());
}

QSize WAbstractSkinWidget::sizeHint() const
{
    const QPixmap *base = pixmap(BaseRole);
    return base ? base->size() : QWidget::sizeHint();
}

void WAbstractSkinWidget::mousePressEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        setSelected(true);
        dragOffset = event->position().toPoint();
        emit signalSelected();
        update();
    } else {
        event->ignore();
    }
}

void WAbstractSkinWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!((mode() == 2 || mode() == 3) && !dragOffset.isNull())) {
        event->ignore();
        return;
    }
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPoint mapped = mapToParent(event->position().toPoint());
    if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
        move(mapped - dragOffset);
        emit signalMoved();
    }
}

void WAbstractSkinWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        dragOffset = QPoint();
        emit mouseReleased();
    } else {
        event->ignore();
    }
}

void WAbstractSkinWidget::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WAbstractSkinWidget::paintEvent(QPaintEvent *)
{
    drawSkinSelection(this);
}
