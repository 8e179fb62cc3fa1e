/*
 * Steps through a list of items by click and paints the current one on a face chosen by state. A
 * release inside the button asks setCurrentIndex for the next index, which wraps it, stores it and
 * emits the signals; the paint then reads current as the row and state as the column.
 */
#include "widgets/kcswitchbutton.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/kcskinframe.h"

#include <QMouseEvent>
#include <QPainter>

KcSwitchButton::KcSwitchButton(QWidget *parent) : KcAbstractSwitchButton(parent) {}

void KcSwitchButton::applySkin()
{
    KcAbstractSwitchButton::applySkin();
    if (const QPixmap *base = pixmap(SkinPixmapBase))
        setFixedSize(base->width() / 4, base->height());
    // Stored directly, so this class emits no signals here, unlike in setDataFromPosibleKeys.
    if (count() > 0 && current == -1)
        storeCurrent(0);
}

int KcSwitchButton::state() const
{
    if (!isEnabled())
        return 3;
    if (!pointerInside())
        return 0;
    return pressed ? 2 : 1;
}

void KcSwitchButton::setDataFromPosibleKeys()
{
    KcAbstractSwitchButton::setDataFromPosibleKeys();
    if (current == -1 && count() > 0)
        setCurrentIndex(0);
}

void KcSwitchButton::setCurrentIndex(int index)
{
    const int n = count();
    if (n == 0)
        return;
    // Past the end wraps to the first item, also from a current index that
    // a shorter list left past the end.
    if (index >= n)
        index = 0;
    else if (index < 0 && index < current)
        index = n - 1;
    // An index of -1 while current is -1 is not wrapped and ends here; with three items and
    // current 0, -1 has become 2.
    if (index < 0)
        return;
    if (index != current)
        storeCurrent(index);
    Q_EMIT currentIndexChanged(index);
    Q_EMIT currentTextChanged(currentText());
    update();
}

void KcSwitchButton::mousePressEvent(QMouseEvent *event)
{
    KcAbstractSwitchButton::mousePressEvent(event);
    pressed = true;
    update();
}

void KcSwitchButton::mouseReleaseEvent(QMouseEvent *event)
{
    KcAbstractSwitchButton::mouseReleaseEvent(event);
    // Cleared before the signals, so a slot that reads state() no longer sees a press.
    pressed = false;
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // With three items, current 2 asks for 3, which wraps to 0; from -1 the first item
        // follows.
        setCurrentIndex(current + 1);
        Q_EMIT clicked();
    }
    update();
}

void KcSwitchButton::paintEvent(QPaintEvent *)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base)
        return;
    const int frame = state();
    QPainter painter(this);
    KcSkinFrame::draw(painter, QPoint(), *base, KcSkinFrame::cell(size(), frame));
    const QPixmap *cells = pixmap(SkinPixmapProgress);
    if (!cells || cells->isNull() || !hasCurrentItem())
        return;
    const QSize cell(cells->width() / 4, cells->height() / count());
    KcSkinFrame::draw(painter, QPoint((width() - cell.width()) / 2, (height() - cell.height()) / 2), *cells,
                      KcSkinFrame::cell(cell, frame, current));
    painter.end();
    drawSkinSelection(this);
}
