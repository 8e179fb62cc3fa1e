/*
 * The running timer marks the closed interval: a request during it only sets a flag, and the
 * timeout turns that flag into one run and a new interval.
 */
#include "gui/kcthrottle.h"

KcThrottle::KcThrottle(int interval, std::function<void()> givenWork, QObject *parent)
    : QObject(parent), work(std::move(givenWork))
{
    timer.setSingleShot(true);
    timer.setInterval(interval);
    connect(&timer, &QTimer::timeout, this, &KcThrottle::onTimeout);
}

void KcThrottle::request()
{
    if (timer.isActive()) {
        pending = true;
        return;
    }
    work();
    timer.start();
}

void KcThrottle::onTimeout()
{
    if (!pending)
        return;
    pending = false;
    work();
    timer.start();
}
