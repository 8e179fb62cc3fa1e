/*
 * Watches a drag and names the edge the window has come near. The press stores the pointer's place
 * as fractions of the window's size; a left-button move lets the base class act first, then
 * compares the geometry with the work area and emits typeChanged for an allowed type, even an
 * unchanged one.
 */
#include "widgets/kctraycontrolwindow.h"

#include <QMouseEvent>

namespace
{
constexpr int EdgeDistance = 20;
enum TrayType { Floating = 1, Bottom = 2, Left = 4, Right = 8, Top = 16 };
} // namespace

KcTrayControlWindow::KcTrayControlWindow(QWidget *parent) : KcBaseWindow(Qt::Vertical, Qt::Vertical, parent)
{
    id = Gui::WindowTrayControl;
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    behaviourBits = Movable | HidesOnDoubleClick;
}

int KcTrayControlWindow::type() const
{
    for (int candidate : {Floating, Bottom, Left, Right, Top})
        if (allowedTypes & candidate)
            return candidate;
    return Floating;
}

void KcTrayControlWindow::updateType()
{
    const QRect g = geometry();
    const QRect a = availableGeometry();
    int result = Floating;
    // The first match wins, so a window in the top left corner takes Left if the skin has it and
    // Top otherwise.
    if (g.left() < a.left() + EdgeDistance && (allowedTypes & Left))
        result = Left;
    else if (g.right() > a.right() - EdgeDistance && (allowedTypes & Right))
        result = Right;
    else if (g.top() < a.top() + EdgeDistance && (allowedTypes & Top))
        result = Top;
    else if (g.bottom() > a.bottom() - EdgeDistance && (allowedTypes & Bottom))
        result = Bottom;
    // Floating needs its bit as well; without it nothing is emitted away from the edges.
    if (!(allowedTypes & result))
        return;
    Q_EMIT typeChanged(result);
    // Reads the size after the emission: grabbed at 50 of 200 pixels, a window re-skinned to 80 is
    // held at 20.
    dragOffset = QPoint(int(width() * relativeX), int(height() * relativeY));
}

void KcTrayControlWindow::mousePressEvent(QMouseEvent *event)
{
    KcBaseWindow::mousePressEvent(event);
    // An empty window would divide by zero; the earlier fractions stay.
    if (width() > 0 && height() > 0) {
        relativeX = double(dragOffset.x()) / width();
        relativeY = double(dragOffset.y()) / height();
    }
}

void KcTrayControlWindow::mouseMoveEvent(QMouseEvent *event)
{
    KcBaseWindow::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        updateType();
}
