#include "widgets/wdisplay.h"

#include "skins/keskinpixmaprole.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

WDisplay::WDisplay(QWidget *parent) : KcVisualizationWidget(parent), editingDrag(this, this) {}

void WDisplay::applySkin()
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    setFixedSize(base->size());
    move(position());
}

void WDisplay::mousePressEvent(QMouseEvent *event)
{
    if (editingDrag.press(event))
        Q_EMIT signalSelected();
    else
        KcVisualizationWidget::mousePressEvent(event);
    event->accept();
}

void WDisplay::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEditing())
        KcVisualizationWidget::mouseMoveEvent(event);
    else if (editingDrag.move(event))
        Q_EMIT signalMoved();
    event->accept();
}

void WDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    if (editingDrag.release())
        Q_EMIT mouseReleased();
    else
        KcVisualizationWidget::mouseReleaseEvent(event);
    event->accept();
}

void WDisplay::keyPressEvent(QKeyEvent *event)
{
    if (editingDrag.key(event->key())) {
        Q_EMIT signalMoved();
        return;
    }
    KcVisualizationWidget::keyPressEvent(event);
}

void WDisplay::paintEvent(QPaintEvent *event)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base) {
        paintHost();
        return;
    }
    {
        QPainter painter(this);
        const QRect exposed = event->rect();
        painter.drawPixmap(exposed.topLeft(), *base, exposed);
    }
    drawSkinSelection(this);
}
