/*
 * Handles sizing, mouse buttons, the menu and the hover flag, and leaves painting to subclasses. A
 * press records the held buttons; a release with the pointer over the button runs the menu, then
 * emits the middle or right signal, and the base class comes last, so clicked() follows the menu.
 */
#include "widgets/wabstracrbutton.h"
#include "skins/keskinpixmaprole.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

WAbstracrButton::WAbstracrButton(QWidget *parent) : KcEditableWidget(parent) {}

void WAbstracrButton::applySkin()
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    // A Base pixmap 120 wide with 4 frames makes a button 30 wide.
    setFixedSize(base->width() / qMax(1, frameCount), base->height());
    move(position());
    // An empty rectangle will do, since only the call matters: it runs the anchoring rule.
    setGeometry(QRect());
}

void WAbstracrButton::setToolTip(const QString &text)
{
    QWidget::setToolTip(text);
}

void WAbstracrButton::mousePressEvent(QMouseEvent *event)
{
    if (!editingPress(event))
        event->ignore();
    QToolButton::mousePressEvent(event);
    pressedButtons = event->buttons();
    event->accept();
}

void WAbstracrButton::mouseMoveEvent(QMouseEvent *event)
{
    QToolButton::mouseMoveEvent(event);
    editingMove(event);
    event->accept();
}

void WAbstracrButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!editingRelease())
        event->ignore();
    // The menu and the signals can end in this button's deletion, so alive is checked before
    // members are touched again.
    QPointer<WAbstracrButton> alive(this);
    if (hovered) {
        if (buttonMenu && !buttonMenu->actions().isEmpty()) {
            buttonMenu->move(mapToGlobal(QPoint(0, height() - 1)));
            buttonMenu->exec();
            if (!alive)
                return;
            update();
        }
        // On release buttons() lacks the button let go, so releasing left while middle is held
        // emits nothing here.
        if ((pressedButtons & Qt::MiddleButton) && !(event->buttons() & Qt::MiddleButton)) {
            pressedButtons &= ~Qt::MiddleButton;
            Q_EMIT signalMiddleClicked();
            if (!alive)
                return;
        }
        if ((pressedButtons & Qt::RightButton) && !(event->buttons() & Qt::RightButton)) {
            pressedButtons &= ~Qt::RightButton;
            Q_EMIT signalRightClicked();
            if (!alive)
                return;
        }
    }
    QToolButton::mouseReleaseEvent(event);
    event->accept();
}

void WAbstracrButton::enterEvent(QEnterEvent *event)
{
    hovered = true;
    update();
    QToolButton::enterEvent(event);
}

void WAbstracrButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QToolButton::leaveEvent(event);
}
