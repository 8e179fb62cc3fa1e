/*
 * Shows one skin picture and takes the widget's size from it.
 */
#include "widgets/kcstaticimage.h"

#include "skins/keskinpixmaprole.h"

#include <QPainter>

void KcStaticImage::applySkin()
{
    move(position());
    if (const QPixmap *base = pixmap(SkinPixmapBase))
        resize(base->size());
}

void KcStaticImage::paintEvent(QPaintEvent *)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *base);
    }
    // The painter is closed by now: Qt allows one active painter per paint device.
    drawSkinSelection(this);
}
