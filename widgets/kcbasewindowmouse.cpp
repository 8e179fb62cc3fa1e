// KcBaseWindow under the mouse: the border hit test and its cursors, the
// drag of the window and its group, the resize and the tear-off through
// helper frames, and uniting or docking where a drag ends.
#include "widgets/kcbasewindow.h"

#include "skins/keskinelementid.h"
#include "widgets/kcdockinggroup.h"
#include "widgets/kchelperwindow.h"
#include "widgets/kcwindowsnap.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cstdlib>

namespace
{
// Must be exceeded on one axis: taken at (10, 10), a window stays united with the pointer at (15,
// 15) and tears off at (16, 10).
constexpr int TearOffDistance = 5;

// Relies on the header, footer, left and right ids being consecutive.
bool isBorderContainerId(int id)
{
    return id >= SkinIdContainerHeader && id <= SkinIdContainerRight;
}
} // namespace

int KcBaseWindow::borderAt(const QPoint &point) const
{
    return KcWindowSnap::borderAt(point, size(), currentState == Gui::StateUnited,
                                  behaviourBits & ResizesUnitedAtBottom);
}

// The border containers lie over the window's edges, and a child's own cursor wins over the
// window's, so they are given the same one.
void KcBaseWindow::setCursorOnBorders(const QCursor &cursor)
{
    setCursor(cursor);
    for (QWidget *container : std::as_const(containers)) {
        const KaSkinable *skinable = dynamic_cast<KaSkinable *>(container);
        if (skinable && isBorderContainerId(skinable->elementId()))
            container->setCursor(cursor);
    }
}

// Hands the drag over to a new helper frame over this window: the frame
// takes the press and, on X11, the pointer grab.
void KcBaseWindow::startHelper(int type, const QCursor &cursor, QMouseEvent *press)
{
    // deleteLater, because the old frame may still be handling an event further up the stack.
    if (helper)
        helper->deleteLater();
    helper = new KcHelperWindow(this, type);
    helper->setCursor(cursor);
    helper->setColor(helperFill);
    connect(helper, &KcHelperWindow::signalMoveFinish, this, &KcBaseWindow::slotHelperFinished);
    helper->setGeometry(geometry());
    helper->show();
    // The window must let go of the pointer before the frame can take it.
    releaseMouse();
    // A fresh press is made even when the event passed in is a move, as in a tear-off. Its local
    // position stays valid because the frame has just been given this window's geometry.
    QCoreApplication::postEvent(helper, new QMouseEvent(QEvent::MouseButtonPress, press->position(),
                                                        press->globalPosition(), press->button(),
                                                        press->buttons(), press->modifiers()));
    // Delivers the press before returning. Other handlers may run in here too, slotHelperFinished
    // among them, so helper may have changed afterwards; the callers return without touching it.
    QCoreApplication::processEvents();
}

void KcBaseWindow::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    if (isEditing())
        dragOffset = event->position().toPoint();
    raise();
    docking->prepareDrag(this);
    // A press on a border starts a resize and leaves dragOffset unset, so the same press cannot
    // also drag the window.
    if ((behaviourBits & Resizable) && borderAt(event->position().toPoint())) {
        startHelper(KcHelperWindow::Resize, cursor(), event);
        event->accept();
        return;
    }
    if ((behaviourBits & Movable) && (event->buttons() & moveButtons))
        dragOffset = event->position().toPoint();
    event->accept();
}

void KcBaseWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(behaviourBits & Movable))
        return;
    const bool moveButtonHeld = event->buttons() & moveButtons;
    // While hovering, the cursor follows the borders under the pointer; opposite corners share a
    // diagonal. It is first reset to the arrow, which remains when no border is hit.
    if ((behaviourBits & Resizable) && !helper && !moveButtonHeld) {
        setCursorOnBorders(Qt::ArrowCursor);
        const int edges = borderAt(event->position().toPoint());
        using namespace KcWindowSnap;
        if (edges == (Left | Top) || edges == (Right | Bottom))
            setCursorOnBorders(Qt::SizeFDiagCursor);
        else if (edges == (Left | Bottom) || edges == (Right | Top))
            setCursorOnBorders(Qt::SizeBDiagCursor);
        else if (edges == Left || edges == Right)
            setCursorOnBorders(Qt::SizeHorCursor);
        else if (edges == Top || edges == Bottom)
            setCursorOnBorders(Qt::SizeVerCursor);
    }
    if (!moveButtonHeld)
        return;
    const QPoint pos = event->position().toPoint();
    if (currentState == Gui::StateUnited && (behaviourBits & TearsOff) && !dragOffset.isNull() &&
        (std::abs(pos.x() - dragOffset.x()) > TearOffDistance ||
         std::abs(pos.y() - dragOffset.y()) > TearOffDistance)) {
        // The preview frame has to go first: the release posted below would otherwise take over
        // its geometry and try to unite.
        if (helper) {
            helper->deleteLater();
            helper = nullptr;
        }
        // A made-up release ends the current drag through mouseReleaseEvent, clearing dragOffset,
        // before the helper frame takes over. The window itself moves only when slotHelperFinished
        // accepts the frame.
        QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, event->position(),
                                                          event->globalPosition(), event->button(),
                                                          event->buttons(), event->modifiers()));
        QCoreApplication::processEvents();
        startHelper(KcHelperWindow::Move, Qt::SizeAllCursor, event);
        return;
    }
    if (!dragOffset.isNull() && currentState != Gui::StateUnited)
        dragTo(event);
    if (currentState != Gui::StateUnited)
        previewUnion(event->globalPosition().toPoint());
}

void KcBaseWindow::dragTo(QMouseEvent *event)
{
    if (!moving) {
        setCursorOnBorders(Qt::SizeAllCursor);
        grabMouse();
        moving = true;
    }
    const QPoint global = event->globalPosition().toPoint();
    // Where the pointer alone would put the window; the snapping below corrects this rectangle.
    QRect r(global - dragOffset, size());
    // The window moves with the windows that follow it as one group: the
    // group snaps to the edges of the screen holding most of it and stays
    // inside the screens as a whole, so that none of them is pushed out of
    // its place.
    const QList<QRect> areas = screenAreas();
    const QRect group = docking->groupAt(this, r.topLeft());
    bool snapped = false;
    QRect placed = KcWindowSnap::toScreen(group, KcWindowSnap::mostOf(group, areas), &snapped);
    placed.translate(KcWindowSnap::shiftInside(placed, areas));
    // The group's correction is applied to this window: if a group starting at x = 4 snaps to 0, a
    // window at x = 104 within it goes to 100. A snap to the screen ends the step, even one that
    // moves nothing, so it takes precedence over snapping to a window.
    if (snapped || placed != group) {
        setGeometry(r.translated(placed.topLeft() - group.topLeft()));
        return;
    }
    if (const KcBaseWindow *snap = docking->snapTarget(this)) {
        setGeometry(KcWindowSnap::toWindow(r, snap->geometry()));
        return;
    }
    if (mode() == KeSkinMode::Editing && parentWidget())
        WAbstractSkinWidget::mouseMoveEvent(event);
    else
        move(global - dragOffset);
}

// The frame exists only while the pointer is over a candidate, and its presence at release is what
// makes mouseReleaseEvent unite instead of dock.
void KcBaseWindow::previewUnion(const QPoint &globalPos)
{
    KcBaseWindow *target = docking->candidateAt(this, globalPos);
    if (!target) {
        if (helper) {
            helper->deleteLater();
            helper = nullptr;
        }
        return;
    }
    if (!helper) {
        helper = new KcHelperWindow(this, KcHelperWindow::Move);
        helper->setColor(helperFill);
        helper->show();
    }
    helper->setGeometry(unitedGeometry(target, globalPos));
}

// Ends a drag in one of two ways. With a preview frame the window takes its geometry, and the
// candidate is looked up again at the release point; checkUniteSide runs before the group unites
// the two. Without a frame, a drag that really moved docks or undocks.
void KcBaseWindow::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    dragOffset = QPoint();
    if (moving)
        releaseMouse();
    setCursorOnBorders(Qt::ArrowCursor);
    if (helper) {
        const QPoint global = event->globalPosition().toPoint();
        setGeometry(helper->geometry());
        helper->deleteLater();
        helper = nullptr;
        moving = false;
        if (KcBaseWindow *candidate = docking->candidateAt(this, global)) {
            checkUniteSide(candidate, global);
            docking->unite(this, candidate);
        }
    } else if (moving) {
        // moving stays set during this call, so moveEvent does not ask the group to hold the old
        // docked place meanwhile.
        docking->dockOrUndock(this);
        moving = false;
        docking->nudgeAfterLateMoveConfirmations(this);
    }
    event->accept();
}

void KcBaseWindow::slotHelperFinished(bool accepted)
{
    // A frame that has been replaced may still report; only the current one counts.
    if (!helper || sender() != helper)
        return;
    KcHelperWindow *finished = helper;
    helper = nullptr;
    // Deletion waits for the event loop, so the geometry and type can still be read below. A
    // cancelled frame leaves the window as it was.
    finished->deleteLater();
    if (!accepted)
        return;
    setGeometry(finished->geometry());
    if (finished->type() == KcHelperWindow::Resize)
        docking->dockOrUndock(this);
    else if (finished->type() == KcHelperWindow::Move)
        docking->tearOff(this);
}

void KcBaseWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (behaviourBits & HidesOnDoubleClick)
        hideWindow();
    event->accept();
}

void KcBaseWindow::leaveEvent(QEvent *)
{
    setCursorOnBorders(Qt::ArrowCursor);
}
