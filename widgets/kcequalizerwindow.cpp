/*
 * Slides a window sideways out from behind its master and back, and works out where it stands when
 * united. Opening and closing set slideMode and slideDistance and start the time line; its values
 * place the window by the master's current geometry, and the final one gives Movable back, resets
 * slideMode and, after a slide in, hides the window. While slideMode is set, requests to open or
 * close are dropped. Without a master it shows or hides at once.
 */
#include "widgets/kcequalizerwindow.h"

#include "widgets/kcwindowsnap.h"

#include <QTimeLine>

namespace
{
enum SlideMode { None = 0, OutRight = 1, OutLeft = 2, InFromRight = 3, InFromLeft = 4 };
}

KcEqualizerWindow::KcEqualizerWindow(QWidget *parent)
    : KcBaseWindow(Qt::Vertical, Qt::Vertical, parent), slide(new QTimeLine(1400, this))
{
    id = Gui::WindowEqualizer;
    setObjectName(QStringLiteral("Equalizer"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    behaviourBits = Movable | Docks | TearsOff;
    slide->setEasingCurve(QEasingCurve::InOutSine);
    connect(slide, &QTimeLine::valueChanged, this, &KcEqualizerWindow::slotAnimationValueChanged);
    // Only a value of 1.0 or more ends a slide, so the final step is run here if slideMode is
    // still set; otherwise Movable would stay off and later requests be ignored.
    connect(slide, &QTimeLine::finished, this, [this] {
        if (slideMode != None)
            slotAnimationValueChanged(1.0);
    });
}

// A window taller than the master sticks out evenly: master top 100 and height 116 with an own
// height of 316 give 100 - 100 = 0.
int KcEqualizerWindow::centredTop(const QRect &masterRect) const
{
    return masterRect.top() + (masterRect.height() - height()) / 2;
}

bool KcEqualizerWindow::fitsBeside(const QRect &masterRect, bool right) const
{
    const QRect beside(right ? masterRect.right() : masterRect.left() - width(), centredTop(masterRect),
                       width(), height());
    return KcWindowSnap::shiftInside(beside, screenAreas()).isNull();
}

void KcEqualizerWindow::openWindow()
{
    if (isVisible() || slideMode != None)
        return;
    KcBaseWindow *m = masterWindow();
    if (!m) {
        showWindow();
        return;
    }
    const QRect masterRect = m->geometry();
    QRect r = geometry();
    r.moveTop(centredTop(masterRect));
    slideDistance = r.width();
    if (uniteSides() & UniteRight) {
        // Without room on the united side it slides out on the other one.
        if (!fitsBeside(masterRect, true)) {
            r.moveLeft(masterRect.left());
            slideMode = OutLeft;
        } else {
            r.moveRight(masterRect.right());
            slideMode = OutRight;
        }
    } else if (uniteSides() & UniteLeft) {
        if (!fitsBeside(masterRect, false)) {
            r.moveLeft(masterRect.left());
            slideMode = OutRight;
        } else {
            r.moveRight(masterRect.right());
            slideMode = OutLeft;
        }
    }
    setGeometry(r);
    showWindow();
    m->raise();
    behaviourBits &= ~Movable;
    slide->start();
}

void KcEqualizerWindow::closeWindow()
{
    if (!isVisible() || slideMode != None)
        return;
    KcBaseWindow *m = masterWindow();
    if (!m) {
        hideWindow();
        return;
    }
    // The side is read from where the window stands, not from uniteSides(), because the slide out
    // may have taken the other side.
    slideMode = m->geometry().right() < geometry().right() ? InFromRight : InFromLeft;
    slideDistance = width();
    m->raise();
    behaviourBits &= ~Movable;
    slide->start();
}

void KcEqualizerWindow::slotAnimationValueChanged(qreal value)
{
    if (KcBaseWindow *m = masterWindow()) {
        const QRect masterRect = m->geometry();
        const int w = width();
        int x = this->x();
        switch (slideMode) {
        // right() is the master's last column: with left 100, width 275 and a window 100 wide, x
        // runs from 274 to 374.
        case OutRight:
            x = int(masterRect.right() - w + value * slideDistance);
            break;
        case OutLeft:
            x = int(masterRect.left() - value * slideDistance);
            break;
        case InFromRight:
            x = int(masterRect.right() - value * slideDistance);
            break;
        case InFromLeft:
            x = int(masterRect.left() - w + value * slideDistance);
            break;
        default:
            break;
        }
        move(x, centredTop(masterRect));
        m->raise();
    }
    if (value >= 1.0) {
        if (slideMode == InFromRight || slideMode == InFromLeft)
            hideWindow();
        behaviourBits |= Movable;
        slideMode = None;
    }
}

void KcEqualizerWindow::updateUnitedGeometry()
{
    // A master that changes during a slide gets the current step placed again, instead of a jump
    // to the end.
    if (slide->state() == QTimeLine::Running) {
        slotAnimationValueChanged(slide->currentValue());
        return;
    }
    if (masterWindow())
        setGeometry(unitedGeometry(masterWindow(), QPoint()));
}

void KcEqualizerWindow::checkUniteSide(KcBaseWindow *leader, const QPoint &globalPos)
{
    clearUniteSides();
    const QPoint local = leader->mapFromGlobal(globalPos);
    // Of a width of 275, x 136 counts as left and 137 as right; a point outside leaves no side
    // set.
    if (leader->rect().contains(local))
        addUniteSide(local.x() < leader->width() / 2 ? UniteLeft : UniteRight);
}

QRect KcEqualizerWindow::unitedGeometry(KcBaseWindow *leader, const QPoint &globalPos) const
{
    const QRect m = leader->geometry();
    QRect r = geometry();
    r.moveTop(centredTop(m));
    // A null point asks for the stored side, which yields to the other when the screen lacks room.
    // A real point picks the half under it without that check; outside leader only the top
    // changes.
    if (!globalPos.isNull()) {
        const QPoint local = leader->mapFromGlobal(globalPos);
        if (leader->rect().contains(local)) {
            if (local.x() < leader->width() / 2)
                r.moveRight(m.left());
            else
                r.moveLeft(m.right());
        }
    } else if (uniteSides() & UniteRight) {
        if (fitsBeside(m, true))
            r.moveLeft(m.right());
        else
            r.moveRight(m.left());
    } else if (uniteSides() & UniteLeft) {
        if (!fitsBeside(m, false))
            r.moveLeft(m.right());
        else
            r.moveRight(m.left());
    }
    return r;
}
