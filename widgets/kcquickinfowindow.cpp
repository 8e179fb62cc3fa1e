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

void KcQuickInfoWindow::setVisible(bool visible)
{
    if (visible == isVisible()) {
        if (visible && hiding)
            showPending = true;
        return;
    }
    if (visible) {
        WAbstractSkinWidget::setVisible(true);
        Q_EMIT signalVisibleChanged(id, true);
        hiding = false;
    } else if (hiding) {
        WAbstractSkinWidget::setVisible(false);
        Q_EMIT signalVisibleChanged(id, false);
        return;
    }
    switch (animationMode) {
    case 0:
        if (visible) {
            hideTimer->start();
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

void KcQuickInfoWindow::animate(bool show)
{
    if (!show)
        hiding = true;
    auto *opacity = new QPropertyAnimation(this, "windowOpacity", this);
    opacity->setDuration(FadeTime);
    opacity->setStartValue(show ? 0.0 : 1.0);
    opacity->setEndValue(show ? 1.0 : 0.0);
    if (show)
        connect(opacity, &QPropertyAnimation::finished, hideTimer, qOverload<>(&QTimer::start));
    else
        connect(opacity, &QPropertyAnimation::finished, this, &KcQuickInfoWindow::hide);
    if (animationMode == 1) {
        behaviourBits &= ~Movable;
        sliding = true;
        const QPoint here = pos(), below = pos() + QPoint(0, SlideDistance);
        auto *slide = new QPropertyAnimation(this, "pos", this);
        slide->setDuration(FadeTime);
        slide->setStartValue(show ? below : here);
        slide->setEndValue(show ? here : below);
        connect(slide, &QPropertyAnimation::finished, this, &KcQuickInfoWindow::onAnimationFinished);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    opacity->start(QAbstractAnimation::DeleteWhenStopped);
}

void KcQuickInfoWindow::onAnimationFinished()
{
    behaviourBits |= Movable;
    sliding = false;
    if (!storedPosition.isNull())
        move(storedPosition);
    if (showPending) {
        showWindow();
        showPending = false;
    }
}

void KcQuickInfoWindow::mousePressEvent(QMouseEvent *event)
{
    KcBaseWindow::mousePressEvent(event);
    hideTimer->stop();
}

void KcQuickInfoWindow::leaveEvent(QEvent *)
{
    if (!sliding)
        hideTimer->start();
}

void KcQuickInfoWindow::moveEvent(QMoveEvent *event)
{
    if (sliding)
        return;
    storedPosition = pos();
    KcBaseWindow::moveEvent(event);
}
