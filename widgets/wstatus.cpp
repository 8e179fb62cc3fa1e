/*
 * Cuts the skin's picture into frames and draws a list of frame indexes from the right edge.
 * parseFrames fills cut and widestFrame, the element methods fill shown, and both trimming and
 * sizing rely on the frames and on maximum(). A new skin therefore cuts first, then trims, then
 * sizes.
 */
#include "widgets/wstatus.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"

#include <QImage>
#include <QPainter>

WStatus::WStatus(QWidget *parent) : WAbstractSkinWidget(parent) {}

void WStatus::applySkin()
{
    parseFrames();
    // parseFrames returns before its own trim when there is no picture; this call then empties the
    // elements.
    trimElements();
    updateSize();
}

int WStatus::maximum() const
{
    return qMax(qMax(0, property(SkinPropertyMaximum).toInt()), leastRoom);
}

void WStatus::setLeastRoom(int count)
{
    // The widget's size follows only at the next updateSize.
    leastRoom = qMax(0, count);
}

void WStatus::parseFrames()
{
    cut.clear();
    widestFrame = 0;
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base || base->width() == 0 || base->height() == 0)
        return;
    const QVariant separatorValue = property(SkinPropertyColorSeparator);
    const QRgb separator =
        separatorValue.isValid() ? separatorValue.value<QColor>().rgba() : qRgba(0, 0, 0, 255);
    const QImage image = base->toImage().convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    auto isSeparator = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] != separator)
                return false;
        return true;
    };
    auto addFrame = [&](int from, int to) {
        cut << QRect(from, 0, to - from + 1, h);
        widestFrame = qMax(widestFrame, to - from + 1);
    };
    int start = 0;
    for (int x = 1; x < w; ++x) {
        // In a picture 10 pixels wide with separators at 3 and 7, the frames are 0-2, 4-6 and 8-9.
        // x > start keeps a frame from being empty: a second separator right after the first
        // becomes the next frame's first column.
        if (x > start && isSeparator(x)) {
            addFrame(start, x - 1);
            start = x + 1;
        }
    }
    if (start < w)
        addFrame(start, w - 1);
    trimElements();
}

void WStatus::trimElements()
{
    shown.removeIf([this](int index) { return index < 0 || index >= cut.size(); });
    const int capacity = maximum();
    while (shown.size() > capacity)
        shown.removeLast();
}

void WStatus::updateSize()
{
    // With "Maximum" 4, room for 6 and frames 9 wide, the widget moves 18 to the left and becomes
    // 54 wide, so its right edge stays 36 past the position.
    const int extra = maximum() - qMax(0, property(SkinPropertyMaximum).toInt());
    move(position() - QPoint(extra * widestFrame, 0));
    if (const QPixmap *base = pixmap(SkinPixmapBase))
        resize(maximum() * widestFrame, base->height());
}

void WStatus::appendElement(int index)
{
    if (index < 0 || index >= cut.size() || shown.size() >= maximum())
        return;
    shown << index;
    update();
}

bool WStatus::replaceElement(int pos, int index)
{
    if (pos < 0 || pos >= shown.size())
        return false;
    shown[pos] = index;
    update();
    return true;
}

void WStatus::clearElements()
{
    shown.clear();
    update();
}

void WStatus::setElements(const QList<int> &indexes)
{
    QList<int> kept;
    const int room = maximum();
    // Indexes without a frame use up no room, so later ones move up.
    for (int index : indexes)
        if (index >= 0 && index < cut.size() && kept.size() < room)
            kept << index;
    if (kept == shown)
        return;
    shown = kept;
    update();
}

int WStatus::frameWidth(int index) const
{
    return index >= 0 && index < cut.size() ? cut.at(index).width() : 0;
}

QRect WStatus::elementsRect() const
{
    int covered = 0;
    for (int index : shown)
        covered += frameWidth(index);
    return QRect(width() - covered, 0, covered, height());
}

void WStatus::paintEvent(QPaintEvent *)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!base || shown.isEmpty() || maximum() == 0)
        return;
    {
        QPainter painter(this);
        int x = width();
        // Runs from the last element leftwards: in a width of 54, frames 9 and 5 wide land at 40
        // and 49.
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
            if (*it < 0 || *it >= cut.size())
                continue;
            const QRect &frame = cut.at(*it);
            x -= frame.width();
            painter.drawPixmap(QPoint(x, 0), *base, frame);
        }
    }
    drawSkinSelection(this);
}
