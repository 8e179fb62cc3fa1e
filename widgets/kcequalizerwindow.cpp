#include "widgets/kcequalizerwindow.h"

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
    connect(slide, &QTimeLine::finished, this, [this] {
        if (slideMode != None)
            slotAnimationValueChanged(1.0);
    });
}

int KcEqualizerWindow::centredTop(const QRect &master) const
{
    return master.top() + (master.height() - height()) / 2;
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
    const QRect master = m->geometry();
    QRect r = geometry();
    r.moveTop(centredTop(master));
    slideDistance = r.width();
    if (uniteSides() & UniteRight) {
        if (master.right() + r.width() > availableGeometry().right()) {
            r.moveLeft(master.left());
            slideMode = OutLeft;
        } else {
            r.moveRight(master.right());
            slideMode = OutRight;
        }
    } else if (uniteSides() & UniteLeft) {
        if (master.left() - r.width() < 0) {
            r.moveLeft(master.left());
            slideMode = OutRight;
        } else {
            r.moveRight(master.right());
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
    slideMode = m->geometry().right() < geometry().right() ? InFromRight : InFromLeft;
    slideDistance = width();
    m->raise();
    behaviourBits &= ~Movable;
    slide->start();
}

void KcEqualizerWindow::slotAnimationValueChanged(qreal value)
{
    if (KcBaseWindow *m = masterWindow()) {
        const QRect master = m->geometry();
        const int w = width();
        int x = this->x();
        switch (slideMode) {
        case OutRight:
            x = int(master.right() - w + value * slideDistance);
            break;
        case OutLeft:
            x = int(master.left() - value * slideDistance);
            break;
        case InFromRight:
            x = int(master.right() - value * slideDistance);
            break;
        case InFromLeft:
            x = int(master.left() - w + value * slideDistance);
            break;
        default:
            break;
        }
        move(x, centredTop(master));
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
    if (slide->state() == QTimeLine::Running) {
        slotAnimationValueChanged(slide->currentValue());
        return;
    }
    if (masterWindow())
        setGeometry(unitedGeometry(masterWindow(), QPoint()));
}

void KcEqualizerWindow::checkUniteSide(KcBaseWindow *master, const QPoint &globalPos)
{
    clearUniteSides();
    const QPoint local = master->mapFromGlobal(globalPos);
    if (master->rect().contains(local))
        addUniteSide(local.x() < master->width() / 2 ? UniteLeft : UniteRight);
}

QRect KcEqualizerWindow::unitedGeometry(KcBaseWindow *master, const QPoint &globalPos) const
{
    const QRect m = master->geometry();
    QRect r = geometry();
    r.moveTop(centredTop(m));
    if (!globalPos.isNull()) {
        const QPoint local = master->mapFromGlobal(globalPos);
        if (master->rect().contains(local)) {
            if (local.x() < master->width() / 2)
                r.moveRight(m.left());
            else
                r.moveLeft(m.right());
        }
    } else if (uniteSides() & UniteRight) {
        if (m.right() + r.width() < availableGeometry().right())
            r.moveLeft(m.right());
        else
            r.moveRight(m.left());
    } else if (uniteSides() & UniteLeft) {
        if (m.left() - r.width() < 0)
            r.moveLeft(m.right());
        else
            r.moveRight(m.left());
    }
    return r;
}
