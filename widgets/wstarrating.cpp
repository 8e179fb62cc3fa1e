/*
 * Feeds the element's current rating picture to KcStarRatingWidget before each mouse and paint
 * handler goes on, and lets the editing helpers see a press, drag or release ahead of the base
 * class.
 */
#include "widgets/wstarrating.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"

#include <QMouseEvent>

WStarRating::WStarRating(QWidget *parent) : KcEditableWidget(parent)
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
    // The ignore precedes the base call, so KcStarRatingWidget still has the last word on the
    // press.
    if (!editingPress(event))
        event->ignore();
    KcStarRatingWidget::mousePressEvent(event);
}

void WStarRating::mouseMoveEvent(QMouseEvent *event)
{
    refreshStrip();
    if (isEditing() && editingDrag.isHeld() && parentWidget())
        editingMove(event);
    else
        event->ignore();
    KcStarRatingWidget::mouseMoveEvent(event);
}

void WStarRating::mouseReleaseEvent(QMouseEvent *event)
{
    refreshStrip();
    if (!editingRelease())
        event->ignore();
    // Goes straight to QWidget, passing over KcStarRatingWidget, unlike press and move.
    QWidget::mouseReleaseEvent(event);
}

void WStarRating::paintEvent(QPaintEvent *event)
{
    refreshStrip();
    KcStarRatingWidget::paintEvent(event);
    drawSkinSelection(this);
}
