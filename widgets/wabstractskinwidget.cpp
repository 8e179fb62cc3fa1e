/*
 * Sizes a widget from its Base pixmap and routes the mouse by ignoring events that the editing
 * calls do not take; Qt then offers an ignored event to the parent widget.
 */
#include "widgets/wabstractskinwidget.h"

#include "skins/kcskinelement.h"
#include "skins/keskinpixmaprole.h"

#include <QMouseEvent>

WAbstractSkinWidget::WAbstractSkinWidget(QWidget *parent) : KcEditableWidget(parent)
{
    // Without a cursor of its own a widget shows its parent's.
    setCursor(Qt::ArrowCursor);
}

void WAbstractSkinWidget::applySkin()
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    setFixedSize(base->size());
    move(position());
}

QSize WAbstractSkinWidget::sizeHint() const
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    return base ? base->size() : QWidget::sizeHint();
}

void WAbstractSkinWidget::mousePressEvent(QMouseEvent *event)
{
    if (!editingPress(event))
        event->ignore();
}

void WAbstractSkinWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A move counts only while a drag is held, not on hover.
    if (!isEditing() || !editingDrag.isHeld())
        event->ignore();
    else
        editingMove(event);
}

void WAbstractSkinWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!editingRelease())
        event->ignore();
}

void WAbstractSkinWidget::paintEvent(QPaintEvent *)
{
    drawSkinSelection(this);
}
