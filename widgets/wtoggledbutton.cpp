/*
 * Paints the button by turning its enabled, hover, press and check states into one frame index.
 */
#include "widgets/wtoggledbutton.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/kcskinframe.h"

#include <QPainter>

WToggledButton::WToggledButton(QWidget *parent) : WButton(parent)
{
    frameCount = 7;
    setCheckable(true);
}

void WToggledButton::paintEvent(QPaintEvent *)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    int frame = 6;
    if (isEnabled()) {
        frame = 0;
        if (isHovered())
            frame = isDown() ? 2 : 1;
        // Checked and pressed under the pointer gives 2 + 3 = 5; disabled keeps 6, checked or not.
        if (isChecked())
            frame += 3;
    }
    QPainter painter(this);
    KcSkinFrame::draw(painter, QPoint(0, 0), *base, KcSkinFrame::cell(size(), frame));
    painter.end();
    drawSkinSelection(this);
}
