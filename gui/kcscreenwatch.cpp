/*
 * Gathers bursts of screen changes into one screensChanged(), then repeats it a few times while
 * the desktop settles.
 */
#include "gui/kcscreenwatch.h"

#include <QGuiApplication>
#include <QScreen>

KcScreenWatch::KcScreenWatch(QObject *parent) : QObject(parent)
{
    // A zero interval fires once pending events are handled, so several signals in a row give one
    // timeout.
    burst.setSingleShot(true);
    burst.setInterval(0);
    settling.setInterval(settleMs);
    connect(&burst, &QTimer::timeout, this, [this] {
        told = 0;
        settling.start();
        tell();
    });
    connect(&settling, &QTimer::timeout, this, &KcScreenWatch::tell);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        burst.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, &burst, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &burst, qOverload<>(&QTimer::start));
}

void KcScreenWatch::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, &burst, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::availableGeometryChanged, &burst, qOverload<>(&QTimer::start));
}

// The first call follows the burst, the rest come from the repeating timer: if settles were 3,
// there would be 4 signals in all. A new burst starts the count again.
void KcScreenWatch::tell()
{
    if (++told > settles)
        settling.stop();
    Q_EMIT screensChanged();
}
