/*
 * Fixes the widget at the size of the skin's base pixmap and paints that picture; without the
 * pixmap, painting falls to the host.
 */
#include "widgets/wdisplay.h"

#include "skins/keskinpixmaprole.h"

#include <QPainter>
#include <QPaintEvent>

WDisplay::WDisplay(QWidget *parent) : KcEditableWidget(parent) {}

void WDisplay::applySkin()
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    setFixedSize(base->size());
    move(position());
}

void WDisplay::paintEvent(QPaintEvent *event)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base) {
        paintHost();
        return;
    }
    {
        // The block destroys this painter before drawSkinSelection gets the widget; Qt allows one
        // active painter per widget.
        QPainter painter(this);
        const QRect exposed = event->rect();
        painter.drawPixmap(exposed.topLeft(), *base, exposed);
    }
    drawSkinSelection(this);
}
