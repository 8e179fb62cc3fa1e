/*
 * Cuts the frame for a playback state out of the strip and builds the icon from it.
 */
#include "gui/trayframes.h"

namespace trayframes
{

QPixmap trayFrame(const QPixmap &strip, int n)
{
    // Rounded down: a strip 66 wide gives frames of 16, frame 3 starts at 32, and the last 2
    // columns are unused.
    const int width = strip.width() / 4;
    if (width == 0)
        return QPixmap();
    return strip.copy((n - 1) * width, 0, width, strip.height());
}

int frameOfState(int state)
{
    return state >= 1 && state <= 3 ? state + 1 : 1;
}

QIcon trayIcon(const QPixmap &frame)
{
    QIcon icon;
    icon.addPixmap(frame);
    if (frame.isNull())
        return icon;
    for (int side : {32, 48})
        icon.addPixmap(frame.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace trayframes
