/*
 * Paints one frame of the strip and drives the fade from inside paintEvent(): each paint compares
 * its frame with the last one, and the running time line asks for the next paint through update().
 */
#include "widgets/wbutton.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/kcskinframe.h"

#include <QPainter>
#include <QPaintEvent>

namespace
{
constexpr int FadeMs = 500;
} // namespace

WButton::WButton(QWidget *parent) : WAbstracrButton(parent), fadeLine(FadeMs)
{
    frameCount = 4;
    connect(&fadeLine, &QTimeLine::valueChanged, this, [this] { update(); });
}

WButton::~WButton()
{
    fadeLine.stop();
}

void WButton::paintEvent(QPaintEvent *event)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    int frame = 3;
    if (isEnabled()) {
        frame = 0;
        if (isHovered())
            frame = 1;
        if (isDown())
            frame = 2;
    }
    const QRect exposed = event->rect();
    QPainter painter(this);
    // Frame n begins at n * width() in the strip: at width 30 the pressed frame is read from x =
    // 60.
    KcSkinFrame::draw(painter, exposed.topLeft(), *base, exposed.translated(frame * width(), 0));
    if (lastFrame == 1 && frame == 0) {
        fadeLine.stop();
        fadeLine.setCurrentTime(0);
        fadeLine.start();
        fadingFrame = 1;
    } else if (lastFrame != frame) {
        fadeLine.stop();
    }
    if (fadeLine.state() == QTimeLine::Running) {
        painter.setOpacity(1.0 - fadeLine.currentValue());
        KcSkinFrame::draw(painter, exposed.topLeft(), *base, exposed.translated(fadingFrame * width(), 0));
    }
    // Remembered so that the fade's own repaints see 0 after 0 and do not restart it.
    lastFrame = frame;
    painter.end();
    drawSkinSelection(this);
}
