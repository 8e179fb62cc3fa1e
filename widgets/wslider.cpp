/*
 * Maps an integer value to a thumb position and back, and turns presses, drags, wheel rotation and
 * setter calls into value changes and signals. Painting, hover tests and partial repaints share
 * thumbCentre and thumbRect, so the thumb is hit where it is drawn. A press sets pressed, moves
 * then write the value directly, and the release clears it; in between, setValue and step leave
 * the value alone. sliderAxis picks the coordinate the conversions work on.
 */
#include "widgets/wslider.h"

#include "skins/keskinpixmaprole.h"
#include "widgets/kcskinframe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

namespace
{
constexpr int ThumbFrames = 4;
constexpr int DisabledFrame = 3;
constexpr int WheelNotch = 120;

// Limits value to low..high without asserting on a reversed range, which
// a range set minimum first may briefly be.
int limited(qint64 value, int low, int high)
{
    return int(qMax<qint64>(low, qMin<qint64>(value, high)));
}

// The frames lie side by side, so an 80 x 20 strip gives 20 x 20. No strip gives an invalid size,
// which the callers test for; a strip under 4 pixels wide gives width 0, valid but empty.
QSize stripFrame(const QPixmap *strip)
{
    return strip ? QSize(strip->width() / ThumbFrames, strip->height()) : QSize();
}
} // namespace

WSlider::WSlider(QWidget *parent) : WAbstractSkinWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

void WSlider::applySkin()
{
    QSize size;
    for (const QSize &part : {pixmap(SkinPixmapBase) ? pixmap(SkinPixmapBase)->size() : QSize(),
                              pixmap(SkinPixmapProgress) ? pixmap(SkinPixmapProgress)->size() : QSize(),
                              stripFrame(pixmap(SkinPixmapThumb))})
        if (part.isValid())
            size = size.isValid() ? size.expandedTo(part) : part;
    if (size.isValid())
        setFixedSize(size);
    // Replaces a direction given earlier to setOrientation.
    sliderAxis = orientation();
    update();
    move(position());
}

void WSlider::setSnap(int centre, int tolerance)
{
    snapAt = centre;
    snapWithin = tolerance;
}

int WSlider::thumbFrame() const
{
    return isEnabled() ? frame : DisabledFrame;
}

int WSlider::length() const
{
    return sliderAxis == Qt::Horizontal ? width() : height();
}

int WSlider::thumbLength() const
{
    const QSize thumb = stripFrame(pixmap(SkinPixmapThumb));
    if (!thumb.isValid())
        return 0;
    return sliderAxis == Qt::Horizontal ? thumb.width() : thumb.height();
}

int WSlider::along(const QPoint &point) const
{
    return sliderAxis == Qt::Horizontal ? point.x() : point.y();
}

// The centre travels over h = length - thumb pixels, starting half a thumb in. With length 110,
// thumb 10 and range 0..100, value 25 gives 25 * 100 / 100 + 5 = 30; vertically the offset counts
// from the maximum, giving 80. The arithmetic is 64-bit because a wide range times a length
// overflows int.
int WSlider::valueToPixel(int value) const
{
    if (emptyRange())
        return 0;
    const int t = thumbLength();
    const qint64 h = length() - t;
    const qint64 span = qint64(maximumValue) - minimumValue;
    const qint64 offset =
        sliderAxis == Qt::Horizontal ? qint64(value) - minimumValue : qint64(maximumValue) - value;
    const qint64 p = offset * h / span;
    return p < 0 ? t / 2 : int(qMin(p, h)) + t / 2;
}

// Inverts valueToPixel up to truncation: with the same numbers, pixel 30 gives c = 25 and value
// 25. Pixels beyond the travel count as its ends. A thumb as long as the widget leaves no travel,
// so h becomes 1 to avoid dividing by zero.
int WSlider::pixelToValue(int pixel) const
{
    const int t = thumbLength();
    qint64 h = length() - t;
    if (h == 0)
        h = 1;
    const qint64 c = qMax<qint64>(0, qMin<qint64>(qint64(pixel) - t / 2, h));
    const qint64 r = (qint64(maximumValue) - minimumValue) * c / h;
    return limited(sliderAxis == Qt::Horizontal ? minimumValue + r : maximumValue - r, minimumValue,
                   maximumValue);
}

int WSlider::thumbCentre() const
{
    const int t = thumbLength();
    return qMax(t / 2, qMin(valueToPixel(currentValue), length() - t / 2));
}

QRect WSlider::thumbRect() const
{
    const QSize thumb = stripFrame(pixmap(SkinPixmapThumb));
    if (!thumb.isValid() || thumb.isEmpty() || emptyRange())
        return {};
    const int start = thumbCentre() - thumbLength() / 2;
    if (sliderAxis == Qt::Horizontal)
        return QRect(QPoint(start, (height() - thumb.height()) / 2), thumb);
    return QRect(QPoint((width() - thumb.width()) / 2, start), thumb);
}

void WSlider::setValue(int value)
{
    if (pressed)
        return;
    const int oldCentre = thumbCentre();
    currentValue = limited(value, minimumValue, maximumValue);
    repaintMove(oldCentre);
    Q_EMIT signalValueChanged(currentValue);
}

void WSlider::repaintMove(int oldCentre)
{
    const int centre = thumbCentre();
    if (centre == oldCentre)
        return;
    // The band reaches half a thumb past both centres plus one pixel: with t = 10, a move from 30
    // to 50 repaints 24 to 56. The fill ends at the centre, so its change lies inside too.
    const int t = thumbLength();
    const int from = qMin(centre, oldCentre) - t / 2 - 1;
    const int to = qMax(centre, oldCentre) + t - t / 2 + 1;
    update(sliderAxis == Qt::Horizontal ? QRect(from, 0, to - from, height())
                                        : QRect(0, from, width(), to - from));
}

void WSlider::setMaximum(int maximum)
{
    maximumValue = maximum;
    update();
    // A held slider keeps its value even above the new maximum.
    if (currentValue > maximum && !pressed) {
        currentValue = maximum < minimumValue ? minimumValue : maximum;
        Q_EMIT signalValueChanged(currentValue);
    }
}

void WSlider::setMinimum(int minimum)
{
    minimumValue = minimum;
    update();
    if (currentValue < minimum && !pressed) {
        currentValue = minimum > maximumValue ? maximumValue : minimum;
        Q_EMIT signalValueChanged(currentValue);
    }
}

void WSlider::step(int direction)
{
    if (emptyRange())
        return;
    // Range 0..100 with coefficient 0.05 steps by 5; range 0..10 gives 0.5, truncated to 0 and
    // raised to 1. The bound comes before the cast because converting a double that qint64 cannot
    // hold is undefined.
    const double raw = double(qint64(maximumValue) - minimumValue) * coefficient;
    qint64 size = qint64(qBound(-4e9, raw, 4e9));
    if (size == 0)
        size = 1;
    if (!pressed) {
        const int old = currentValue;
        currentValue = limited(qint64(currentValue) + direction * size, minimumValue, maximumValue);
        if (currentValue != old)
            update();
        Q_EMIT signalValueChanged(currentValue);
    }
    // Sent even when the value stayed, at the range's end or while held.
    Q_EMIT signalSliderWheeled(currentValue);
}

void WSlider::slotIncValue()
{
    step(1);
}

void WSlider::slotDecValue()
{
    step(-1);
}

void WSlider::setOrientation(Qt::Orientation orientation)
{
    sliderAxis = orientation;
    update();
}

void WSlider::setChangeCoef(qreal value)
{
    coefficient = value;
}

void WSlider::showFrame(int shown)
{
    if (frame == shown)
        return;
    frame = shown;
    update(thumbRect());
}

void WSlider::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    if (emptyRange() || !(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    const QPoint at = event->position().toPoint();
    const QRect thumb = thumbRect();
    const int half = (sliderAxis == Qt::Horizontal ? thumb.width() : thumb.height()) / 2;
    // A press within half a thumb of the centre keeps the value, so grabbing the thumb does not
    // shift it: with centre 30 and a 10 pixel thumb, 35 grabs and 36 jumps.
    if (std::abs(along(at) - valueToPixel(currentValue)) > half) {
        const int v = pixelToValue(along(at));
        setValue(v);
        Q_EMIT signalSliderMoved(v);
    }
    // thumbRect is read again because the jump may have moved it. pressed is set only now: any
    // earlier, setValue would have returned without jumping.
    frame = thumbRect().contains(at) ? 2 : 0;
    pressed = true;
    Q_EMIT signalSliderPressed();
    update();
}

void WSlider::mouseMoveEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseMoveEvent(event);
    event->accept();
    const QPoint at = event->position().toPoint();
    if (pressed) {
        if (emptyRange())
            return;
        int v = pixelToValue(along(at));
        // Centre 50 with tolerance 3 turns 48 to 52 into 50 and leaves 47 and 53.
        if (snapAt - snapWithin < v && v < snapAt + snapWithin)
            v = snapAt;
        if (v != currentValue) {
            currentValue = v;
            update();
        }
        Q_EMIT signalSliderMoved(v);
        showFrame(2);
        return;
    }
    Q_EMIT signalMouseMoved(currentValue);
    showFrame(thumbRect().contains(at) ? 1 : 0);
}

void WSlider::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    event->accept();
    pressed = false;
    frame = thumbRect().contains(event->position().toPoint()) ? 1 : 0;
    Q_EMIT signalSliderReleased();
    update();
}

void WSlider::wheelEvent(QWheelEvent *event)
{
    const int rotation = event->angleDelta().y();
    if (rotation == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // A turn back starts counting afresh.
    if ((wheelRotation < 0) != (rotation < 0))
        wheelRotation = 0;
    wheelRotation += rotation;
    // Three events of 50 sum to 150: one step, with 30 kept for the next event.
    while (wheelRotation >= WheelNotch) {
        wheelRotation -= WheelNotch;
        slotIncValue();
    }
    while (wheelRotation <= -WheelNotch) {
        wheelRotation += WheelNotch;
        slotDecValue();
    }
}

void WSlider::leaveEvent(QEvent *)
{
    Q_EMIT signalLeave();
    // Qt keeps sending moves from outside the widget while the button is held, so the drag goes
    // on.
    showFrame(pressed ? 2 : 0);
}

void WSlider::changeEvent(QEvent *event)
{
    // Enabling changes what thumbFrame returns but not frame, so showFrame would not repaint.
    if (event->type() == QEvent::EnabledChange)
        update(thumbRect());
    WAbstractSkinWidget::changeEvent(event);
}

void WSlider::paintEvent(QPaintEvent *)
{
    const QPixmap *track = pixmap(SkinPixmapBase);
    if (!track)
        return;
    {
        QPainter painter(this);
        const QPoint origin((width() - track->width()) / 2, (height() - track->height()) / 2);
        painter.drawPixmap(origin, *track);
        if (!emptyRange()) {
            if (const QPixmap *fill = pixmap(SkinPixmapProgress)) {
                // The source is the drawn area shifted by -origin, so the fill's pixels lie
                // exactly over the track's. A track of 100 in a width of 110 has origin 5; centre
                // 30 then copies the fill's first 25 columns.
                const int centre = thumbCentre();
                const QRect filled =
                    sliderAxis == Qt::Horizontal
                        ? QRect(origin.x(), origin.y(), centre - origin.x(), fill->height())
                        : QRect(origin.x(), centre, fill->width(), origin.y() + track->height() - centre);
                if (filled.isValid())
                    KcSkinFrame::draw(painter, filled.topLeft(), *fill, filled.translated(-origin));
            }
            if (const QPixmap *strip = pixmap(SkinPixmapThumb)) {
                const QRect thumb = thumbRect();
                if (thumb.isValid())
                    KcSkinFrame::draw(painter, thumb.topLeft(), *strip,
                                      KcSkinFrame::cell(thumb.size(), thumbFrame()));
            }
        }
    }
    // A widget takes one active painter at a time, so the block above ends its own first.
    drawSkinSelection(this);
}
