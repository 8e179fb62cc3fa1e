/*
 * Splits one button into three parts whose rectangles come from the skin strips, and routes
 * presses, releases and painting by part. applySkin lays the parts out, setCurrentIndex decides
 * which of them take clicks, and partAt and partState read both results. A press only records its
 * part; the release acts when it lands on the same one. Stepping goes back through
 * setCurrentIndex, so the enabled bits follow the index.
 */
#include "widgets/wlistbutton.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/kcskinframe.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
// One frame of a four-frame strip; a missing strip gives 0 x 0, so its part takes no room.
QSize quarter(const QPixmap *strip)
{
    return strip ? QSize(strip->width() / 4, strip->height()) : QSize(0, 0);
}
} // namespace

WListButton::WListButton(QWidget *parent) : KcAbstractSwitchButton(parent) {}

void WListButton::applySkin()
{
    KcAbstractSwitchButton::applySkin();
    const bool horizontal = orientation() == Qt::Horizontal;
    const QSize up = quarter(pixmap(SkinPixmapUp));
    const QSize base = quarter(pixmap(SkinPixmapBase));
    const QSize down = quarter(pixmap(SkinPixmapDown));
    // Each part starts where the parts before it end.
    auto after = [horizontal](const QRect &before) {
        // x + width is the first pixel past a part, where QRect::right() would be one less: an up
        // frame 10 wide and a base frame 50 wide put the main key at 10 and the next arrow at 60.
        return horizontal ? QPoint(before.x() + before.width(), 0) : QPoint(0, before.y() + before.height());
    };
    prevRect = QRect(QPoint(), up);
    mainRect = QRect(after(prevRect), base);
    nextRect = QRect(after(pixmap(SkinPixmapBase) ? mainRect : prevRect), down);
    if (horizontal)
        setFixedSize(up.width() + base.width() + down.width(),
                     qMax(up.height(), qMax(base.height(), down.height())));
    else
        setFixedSize(qMax(up.width(), qMax(base.width(), down.width())),
                     up.height() + base.height() + down.height());
    // The index is unchanged, so no signal goes out; the call recomputes the enabled parts and
    // repaints.
    setCurrentIndex(current, true);
}

QRect WListButton::partRect(Part part) const
{
    switch (part) {
    case Previous:
        return prevRect;
    case Next:
        return nextRect;
    case Main:
        return mainRect;
    default:
        return {};
    }
}

int WListButton::partState(Part part) const
{
    if (!isEnabled() || !(enabled & part))
        return 3;
    // A pressed part shows its pressed frame only while the pointer is over it, and returns to
    // normal when the pointer slides off.
    if (!pointerInside() || !partRect(part).contains(pointer()))
        return 0;
    return pressedPart == part ? 2 : 1;
}

void WListButton::setCurrentIndex(int index, bool notify)
{
    const int n = count();
    if (index >= 0 && index < n) {
        // Drops both arrows, then adds back those that lead somewhere: with three items, index 0
        // gives Main | Next, 1 gives all parts and 2 gives Main | Previous.
        enabled &= Main;
        if (index > 0)
            enabled |= Previous;
        if (index < n - 1)
            enabled |= Next;
    } else if (index == -1) {
        enabled = n > 0 ? Main | Next : Main;
    } else {
        // An index below -1 or past the last item changes neither the selection nor the enabled
        // parts.
        update();
        return;
    }
    if (index != current) {
        // Stored before the signals, so that currentText() and the receivers already see the new
        // item.
        storeCurrent(index);
        if (notify) {
            Q_EMIT currentIndexChanged(index);
            Q_EMIT currentTextChanged(currentText());
        }
    }
    update();
}

WListButton::Part WListButton::partAt(const QPoint &at) const
{
    // Disabled parts are skipped, so a press on an arrow at its end of the list counts as NoPart.
    for (Part part : {Main, Previous, Next})
        if ((enabled & part) && partRect(part).contains(at))
            return part;
    return NoPart;
}

void WListButton::mousePressEvent(QMouseEvent *event)
{
    KcAbstractSwitchButton::mousePressEvent(event);
    pressedPart = partAt(event->position().toPoint());
    update();
}

void WListButton::mouseReleaseEvent(QMouseEvent *event)
{
    KcAbstractSwitchButton::mouseReleaseEvent(event);
    const Part released = partAt(event->position().toPoint());
    const Part pressed = pressedPart;
    // Cleared before the branches below emit, so receivers no longer find a part pressed.
    pressedPart = NoPart;
    if (released == pressed && isEnabled()) {
        if (released == Main)
            Q_EMIT clicked();
        else if (released == Previous)
            setCurrentIndex(current - 1, true);
        else if (released == Next)
            setCurrentIndex(current + 1, true);
    }
    update();
}

void WListButton::drawPart(QPainter &painter, int role, Part part) const
{
    if (const QPixmap *strip = pixmap(role)) {
        const QRect place = partRect(part);
        KcSkinFrame::draw(painter, place.topLeft(), *strip, KcSkinFrame::cell(place.size(), partState(part)));
    }
}

void WListButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPart(painter, SkinPixmapUp, Previous);
    drawPart(painter, SkinPixmapBase, Main);
    const QStringList possible = possibleKeys();
    const int row = possible.indexOf(currentText());
    const QPixmap *cells = pixmap(SkinPixmapProgress);
    // A text missing from the possible keys gives row -1 and draws no cell; row >= 0 also means
    // the list is not empty, so the division by its size cannot be by zero.
    if (cells && !cells->isNull() && row >= 0) {
        const QSize cell(cells->width() / 4, cells->height() / int(possible.size()));
        const QPoint centre = mainRect.topLeft() + QPoint(mainRect.width() / 2, mainRect.height() / 2);
        // An eighth of the sheet is half a cell: a sheet 80 wide has cells of 20, drawn from 10
        // left of the centre.
        KcSkinFrame::draw(painter, QPoint(centre.x() - cells->width() / 8, centre.y() - cell.height() / 2),
                          *cells, KcSkinFrame::cell(cell, partState(Main), row));
    }
    drawPart(painter, SkinPixmapDown, Next);
    // Ends this painter before the selection is drawn on the same widget.
    painter.end();
    drawSkinSelection(this);
}
