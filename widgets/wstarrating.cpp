#include "widgets/wstarrating.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/wabstractskinwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

WStarRating::WStarRating(QWidget *parent) : KcStarRatingWidget(parent)
{
    // Without a track there is no rating to show.
    slotSetRating(0);
}

void WStarRating::applySkin()
{
    move(position());
    refreshStrip();
    setMaximum(property(SkinPropertyCount).toInt());
}

void WStarRating::refreshStrip()
{
    setStrip(pixmap(SkinPixmapRating));
}

void WStarRating::mousePressEvent(QMouseEvent *event)
{
    refreshStrip();
    if (mode() == 2 || mode() == 3) {
        setSelected(true);
        pressPoint = event->position().toPoint();
        emit signalSelected();
        update();
    } else {
        event->ignore();
    }
    KcStarRatingWidget::mousePressEvent(event);
}

void WStarRating::mouseMoveEvent(QMouseEvent *event)
{
    refreshStrip();
    QWidget *parent = parentWidget();
    if ((mode() == 2 || mode() == 3) && !pressPoint.isNull() && parent) {
        const QPoint mapped = mapToParent(event->position().toPoint());
        if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
            move(mapped - pressPoint);
            emit signalMoved();
        }
    } else {
        event->ignore();
    }
    KcStarRatingWidget::mouseMoveEvent(event);
}

void WStarRating::mouseReleaseEvent(QMouseEvent *event)
{
    refreshStrip();
    if (mode() == 2 || mode() == 3) {
        pressPoint = QPoint();
        emit mouseReleased();
    } else {
        event->ignore();
    }
    QWidget::mouseReleaseEvent(event);
}

void WStarRating::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WStarRating::paintEvent(QPaintEvent *event)
{
    refreshStrip();
    KcStarRatingWidget::paintEvent(event);
    drawSkinSelection(this);
}
