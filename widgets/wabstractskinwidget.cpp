#include "widgets/wabstractskinwidget.h"

#include "skins/kcskinelement.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace
{
constexpr int BaseRole = 1;
}

WAbstractSkinWidget::WAbstractSkinWidget(QWidget *parent) : QWidget(parent), editingDrag(this, this)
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
    if (editingDrag.press(event))
        Q_EMIT signalSelected();
    else
        event->ignore();
}

void WAbstractSkinWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEditing() || !editingDrag.isHeld()) {
        event->ignore();
        return;
    }
    if (editingDrag.move(event))
        Q_EMIT signalMoved();
}

void WAbstractSkinWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (editingDrag.release())
        Q_EMIT mouseReleased();
    else
        event->ignore();
}

void WAbstractSkinWidget::keyPressEvent(QKeyEvent *event)
{
    if (editingDrag.key(event->key())) {
        Q_EMIT signalMoved();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WAbstractSkinWidget::paintEvent(QPaintEvent *)
{
    drawSkinSelection(this);
}
