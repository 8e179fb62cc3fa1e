/*
 * Shows and hides a pop-up with opacity and position animations, and a single-shot timer calls
 * hide() when its stay is over. A show makes the widget visible at once and then animates it. An
 * animated hide takes two passes through setVisible: the first starts the fade and sets the hiding
 * flag, and the fade's end calls hide() again, which then really hides the widget. The sliding
 * flag tells the slide's own moves from other moves, which moveEvent stores as the resting
 * position.
 */
#include "widgets/kcquickinfowindow.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>

namespace
{
constexpr int FadeTime = 1000;
constexpr int SlideDistance = 50;
} // namespace

KcQuickInfoWindow::KcQuickInfoWindow(QWidget *parent)
    : KcBaseWindow(Qt::Vertical, Qt::Vertical, parent), hideTimer(new QTimer(this))
{
    id = Gui::WindowQuickInfo;
    setObjectName(QStringLiteral("QuickInfo"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    behaviourBits = Movable;
    hideTimer->setSingleShot(true);
    hideTimer->setInterval(2000);
    connect(hideTimer, &QTimer::timeout, this, &KcQuickInfoWindow::hide);
}

QRect KcQuickInfoWindow::targetGeometry() const
{
    return QRect(storedPosition.isNull() ? pos() : storedPosition, size());
}

void KcQuickInfoWindow::setInterval(int milliseconds)
{
    hideTimer->setInterval(milliseconds);
}

void KcQuickInfoWindow::startHideTimer()
{
    // An interval of 0 is no autohide: the pop-up stays until it is closed.
    if (hideTimer->interval() > 0)
        hideTimer->start();
}

void KcQuickInfoWindow::setVisible(bool visible)
{
    // A pop-up that is fading out is still visible, so a show at that time lands here and not in
    // the switch below.
    if (visible == isVisible()) {
        if (visible)
            showAgain();
        return;
    }
    if (visible) {
        WAbstractSkinWidget::setVisible(true);
        Q_EMIT signalVisibleChanged(id, true);
        hiding = false;
    } else if (hiding) {
        // Second pass, reached from the end of the fade; a hide() called during the fade-out also
        // ends it here at once.
        WAbstractSkinWidget::setVisible(false);
        Q_EMIT signalVisibleChanged(id, false);
        return;
    }
    switch (animationMode) {
    case 0:
        if (visible) {
            startHideTimer();
        } else {
            hideTimer->stop();
            WAbstractSkinWidget::setVisible(false);
            Q_EMIT signalVisibleChanged(id, false);
        }
        break;
    case 1:
    case 2:
        animate(visible);
        break;
    default:
        break;
    }
}

void KcQuickInfoWindow::showAgain()
{
    if (hiding && (animationMode == 1 || animationMode == 2)) {
        hiding = false;
        animate(true);
    } else if (hideTimer->isActive()) {
        // When the timer is not running, either a fade-in will start it at its end or a press is
        // holding the pop-up, so it is left alone.
        startHideTimer();
    }
}

void KcQuickInfoWindow::animate(bool show)
{
    // A fade turned back goes on from where it stands.
    const bool turning = fade;
    // An animation stopped before its end does not emit finished, so a fade-out turned back no
    // longer hides the window.
    if (fade)
        fade->stop();
    if (slide)
        slide->stop();
    if (!show) {
        hiding = true;
        hideTimer->stop();
    }
    fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(FadeTime);
    // A fade-out turned back at opacity 0.4 runs from 0.4 to 1.0, again over the whole FadeTime.
    fade->setStartValue(turning ? windowOpacity() : (show ? 0.0 : 1.0));
    fade->setEndValue(show ? 1.0 : 0.0);
    if (show)
        connect(fade, &QPropertyAnimation::finished, this, &KcQuickInfoWindow::startHideTimer);
    else
        connect(fade, &QPropertyAnimation::finished, this, &KcQuickInfoWindow::hide);
    if (animationMode == 1) {
        // Dragging would compete with the slide for the position; onAnimationFinished gives the
        // bit back.
        behaviourBits &= ~Movable;
        // During a slide pos() lies somewhere on the way, so the stored resting position is taken.
        // With rest at y = 200, a show runs from 250 to 200 and a hide from 200 to 250.
        const QPoint here = storedPosition.isNull() || !sliding ? pos() : storedPosition;
        const QPoint below = here + QPoint(0, SlideDistance);
        // Must be set before the slide starts, or moveEvent would store its first step as the
        // resting position.
        sliding = true;
        slide = new QPropertyAnimation(this, "pos", this);
        slide->setDuration(FadeTime);
        slide->setStartValue(turning ? pos() : (show ? below : here));
        slide->setEndValue(show ? here : below);
        connect(slide, &QPropertyAnimation::finished, this, &KcQuickInfoWindow::onAnimationFinished);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void KcQuickInfoWindow::onAnimationFinished()
{
    behaviourBits |= Movable;
    // Cleared before the move below, so that moveEvent handles that move as a normal one. After a
    // hiding slide the move undoes the 50 pixel drop.
    sliding = false;
    if (!storedPosition.isNull())
        move(storedPosition);
}

void KcQuickInfoWindow::mousePressEvent(QMouseEvent *event)
{
    KcBaseWindow::mousePressEvent(event);
    hideTimer->stop();
}

void KcQuickInfoWindow::leaveEvent(QEvent *)
{
    // A slide can carry the window away from under a resting pointer; such a leave must not start
    // the countdown.
    if (!sliding)
        startHideTimer();
}

void KcQuickInfoWindow::moveEvent(QMoveEvent *event)
{
    if (sliding)
        return;
    storedPosition = pos();
    KcBaseWindow::moveEvent(event);
}
