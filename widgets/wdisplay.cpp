#include "widgets/wdisplay.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/wabstractskinwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

WDisplay::WDisplay(QWidget *parent) : KcVisualizationWidget(parent) {}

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
    if (mode() == 2 || mode() == 3) {
        setSelected(true);
        pressPoint = event->position().toPoint();
        emit signalSelected();
        update();
    } else {
        KcVisualizationWidget::mousePressEvent(event);
    }
    event->accept();
}

void WDisplay::mouseMoveEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        QWidget *parent = parentWidget();
        if (!pressPoint.isNull() && parent) {
            const QPoint mapped = mapToParent(event->position().toPoint());
            if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
                move(mapped - pressPoint);
                emit signalMoved();
            }
        }
    } else {
        KcVisualizationWidget::mouseMoveEvent(event);
    }
    event->accept();
}

void WDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        pressPoint = QPoint();
        emit mouseReleased();
    } else {
        KcVisualizationWidget::mouseReleaseEvent(event);
    }
    event->accept();
}

void WDisplay::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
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
