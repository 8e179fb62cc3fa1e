#include "widgets/wstarrating.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"

#include <QKeyEvent>
#include <QMouseEvent>

WStarRating::WStarRating(QWidget *parent) : KcStarRatingWidget(parent), editingDrag(this, this)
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
    if (editingDrag.press(event))
        Q_EMIT signalSelected();
    else
        event->ignore();
    KcStarRatingWidget::mousePressEvent(event);
}

void WStarRating::mouseMoveEvent(QMouseEvent *event)
{
    refreshStrip();
    if (isEditing() && editingDrag.isHeld() && parentWidget()) {
        if (editingDrag.move(event))
            Q_EMIT signalMoved();
    } else {
        event->ignore();
    }
    KcStarRatingWidget::mouseMoveEvent(event);
}

void WStarRating::mouseReleaseEvent(QMouseEvent *event)
{
    refreshStrip();
    if (editingDrag.release())
        Q_EMIT mouseReleased();
    else
        event->ignore();
    QWidget::mouseReleaseEvent(event);
}

void WStarRating::keyPressEvent(QKeyEvent *event)
{
    if (editingDrag.key(event->key())) {
        Q_EMIT signalMoved();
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
