/*
 * Turns changes of a shortcut's key or enabled flag into grab and release calls on the shared key
 * grabber.
 */
#include "platform/x11/kcglobalshortcut.h"

#include "platform/x11/kcx11keygrabber.h"

KcGlobalShortcut::KcGlobalShortcut(QObject *parent) : QObject(parent) {}

KcGlobalShortcut::~KcGlobalShortcut()
{
    release();
}

bool KcGlobalShortcut::setShortcut(const QKeySequence &sequence)
{
    // The grabber finds entries by shortcut, so the old grab has to go before a new one is added.
    release();
    // Kept even while disabled, so that setEnabled(true) can grab it later.
    key = sequence;
    if (key.isEmpty() || !enabled)
        return false;
    return grab();
}

void KcGlobalShortcut::setEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    if (enabled && !key.isEmpty())
        grab();
    else
        release();
}

bool KcGlobalShortcut::grab()
{
    KcX11KeyGrabber *grabber = KcX11KeyGrabber::instance();
    // key[0] needs a non-empty sequence; both callers check that first.
    grabbed = grabber && grabber->grab(key[0], this);
    return grabbed;
}

void KcGlobalShortcut::release()
{
    if (!grabbed)
        return;
    grabbed = false;
    if (KcX11KeyGrabber *grabber = KcX11KeyGrabber::instance())
        grabber->release(this);
}

KcGlobalShortcutPause::KcGlobalShortcutPause()
{
    if (KcX11KeyGrabber *grabber = KcX11KeyGrabber::instance())
        grabber->pause();
}

KcGlobalShortcutPause::~KcGlobalShortcutPause()
{
    if (KcX11KeyGrabber *grabber = KcX11KeyGrabber::instance())
        grabber->resume();
}
