/*
 * Runs one 300 ms time line for both fades, with showing and hiding telling which is under way.
 * Each tick places the window anew beside the panel, then sets its opacity.
 */
#include "common/dormant/kcpopupwidget.h"

#include "common/dormant/kctaskbarposition.h"

KcPopupWidget::KcPopupWidget(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), timeLine(300)
{
    connect(&timeLine, &QTimeLine::valueChanged, this, &KcPopupWidget::onValueChanged);
}

void KcPopupWidget::startShowing()
{
    timeLine.stop();
    // Cleared so that a fade-in can take over from an unfinished fade-out.
    hiding = false;
    showing = true;
    Q_EMIT popupAnimationBegin();
    timeLine.setCurrentTime(0);
    timeLine.start();
}

void KcPopupWidget::smoothHide()
{
    // A second call leaves the running fade-out alone instead of restarting it.
    if (hiding)
        return;
    if (timeLine.state() == QTimeLine::Running)
        timeLine.stop();
    showing = false;
    hiding = true;
    timeLine.setCurrentTime(0);
    timeLine.start();
    Q_EMIT popupAnimationBegin();
}

void KcPopupWidget::onValueChanged(qreal value)
{
    const KcTaskbarPosition taskbar = taskbarPosition();
    const QRect t = taskbar.rect;
    const QSize frame = frameGeometry().size();
    const bool anchored = !m_anchor.isNull();
    // With a bottom panel from x = 0, 1920 wide, an anchor at x = 1800 and a frame 300 wide, sx is
    // 120 and the left edge lands at 1919 - 300 - 10 - 120 = 1489.
    const int sx = anchored ? t.width() - m_anchor.x() : 0;
    const int sy = anchored ? t.height() - m_anchor.y() : 0;
    if (taskbar.edge == Qt::AlignBottom)
        move(t.right() - frame.width() - 10 - sx, t.top() - frame.height() - 10);
    else if (taskbar.edge == Qt::AlignTop)
        move(t.right() - frame.width() - 10 - sx, t.bottom() + 10);
    else if (taskbar.edge == Qt::AlignLeft)
        move(t.right() + 10, t.bottom() - frame.height() - 10 - sy);
    else if (taskbar.edge == Qt::AlignRight)
        move(t.left() - frame.width() - 10, t.bottom() - frame.height() - 10 - sy);

    const qreal opacity = showing ? value : 1 - value;
    if (showing && value >= 1) {
        timeLine.stop();
        // Emitted before showing is cleared, so slots can still ask isShowing().
        Q_EMIT popupAnimationEnd();
        showing = false;
    } else if (hiding && value >= 1) {
        timeLine.stop();
        Q_EMIT popupAnimationEnd();
        hiding = false;
        close();
    }
    setWindowOpacity(opacity);
}
