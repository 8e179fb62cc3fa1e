/*
 * Draws a frame that the user drags to move or resize, and reports through signalMoveFinish
 * whether the drag ended with the button's release (true) or Escape (false). A press sets the mode
 * and grabs mouse and keyboard; mouse moves then change only this frame's geometry. The given
 * window is merely asked for the border under the pointer and for its smallest size.
 */
#include "widgets/kchelperwindow.h"

#include "widgets/kcbasewindow.h"
#include "widgets/kcwidgetslog.h"
#include "widgets/kcwindowsnap.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

KcHelperWindow::KcHelperWindow(KcBaseWindow *givenWindow, int type, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), helperType(type),
      window(givenWindow)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void KcHelperWindow::mousePressEvent(QMouseEvent *event)
{
    // Where the frame was gripped, in its own coordinates; subtracted from the pointer's place, it
    // keeps that point under the pointer.
    dragOffset = event->position().toPoint();
    grabMouse();
    // Escape has to reach the frame wherever the focus was.
    grabKeyboard();
    edges = 0;
    if (helperType == Move)
        setCursor(Qt::CrossCursor);
    else if (helperType == Resize)
        edges = window ? window->borderAt(dragOffset) : 0;
    else
        qCWarning(lcWidgets) << "KcHelperWindow::mousePressEvent: unknown helper type.";
}

void KcHelperWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (edges) {
        QSize minimum(-1, -1);
        if (window && window->centralLayout())
            minimum = window->centralLayout()->minimumSize();
        QRect r = geometry();
        using namespace KcWindowSnap;
        // The opposite edge stays put and the minimum stops the dragged one: with right 299,
        // minimum width 100 and the pointer at 250, left becomes 199. A corner changes one edge
        // here and one below.
        if (edges & Left)
            r.setLeft(qMin(global.x(), r.right() - minimum.width()));
        else if (edges & Right)
            r.setRight(qMax(global.x(), r.left() + minimum.width()));
        if (edges & Top)
            r.setTop(qMin(global.y(), r.bottom() - minimum.height()));
        else if (edges & Bottom)
            r.setBottom(qMax(global.y(), r.top() + minimum.height()));
        setGeometry(r);
        return;
    }
    // A child frame moves in its parent's coordinates and stays put while the pointer is outside
    // the parent.
    if (QWidget *parent = parentWidget()) {
        const QPoint mapped = parent->mapFromGlobal(global);
        if (parent->rect().contains(mapped))
            move(mapped - dragOffset);
        return;
    }
    move(global - dragOffset);
}

void KcHelperWindow::endGrab()
{
    releaseMouse();
    releaseKeyboard();
}

void KcHelperWindow::mouseReleaseEvent(QMouseEvent *)
{
    dragOffset = QPoint();
    setCursor(Qt::ArrowCursor);
    edges = 0;
    // Let go before the signal, so that its receivers no longer find mouse and keyboard held.
    endGrab();
    Q_EMIT signalMoveFinish(true);
}

void KcHelperWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        endGrab();
        Q_EMIT signalMoveFinish(false);
    }
    event->accept();
}

void KcHelperWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (helperType == Move) {
        painter.setOpacity(0.4);
        painter.setBrush(QBrush(colour));
    } else {
        painter.setBrush(QBrush(QColor(0, 0, 0, 0)));
    }
    painter.setPen(
        QPen(QBrush(Qt::black, Qt::Dense3Pattern), 8.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
}
