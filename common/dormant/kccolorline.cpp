/*
 * Maps one component of a colour to a position between 0 and 1 along the strip, and back. The
 * setters store their value, recompute the cached point where it depends on that value, and
 * repaint without emitting. Only a drag goes the other way, from the mouse position through
 * unitPoint and colorFromPoint to a new colour and colorChanged.
 */
#include "common/dormant/kccolorline.h"

#include <QMouseEvent>
#include <QPainter>

KcColorLine::KcColorLine(QWidget *parent) : QWidget(parent)
{
    normalize();
    d.point = pointFromColor();
}

void KcColorLine::setIndicatorSpace(int space)
{
    d.indicatorSpace = space;
    update();
}

void KcColorLine::setIndicatorSize(int size)
{
    d.indicatorSize = size;
    update();
}

void KcColorLine::setFlip(bool flip)
{
    if (d.flip == flip)
        return;
    d.flip = flip;
    d.point = pointFromColor();
    update();
}

void KcColorLine::setBackgroundCheckered(bool checkered)
{
    d.backgroundCheckered = checkered;
    update();
}

void KcColorLine::setColorComponent(ColorComponent component)
{
    if (d.colorComponent == component || d.dragging)
        return;
    d.colorComponent = component;
    // The colour must be in the form of the new component before its point is read.
    normalize();
    d.point = pointFromColor();
    update();
}

void KcColorLine::setOrientation(Qt::Orientation orientation)
{
    if (d.orientation == orientation)
        return;
    d.orientation = orientation;
    d.point = pointFromColor();
    update();
}

void KcColorLine::setColor(const QColor &color)
{
    // QColor equality also compares the spec, so the same colour in RGB and in HSV form counts as
    // different and is stored again.
    if (color == d.color || !color.isValid() || d.dragging)
        return;
    d.color = color;
    normalize();
    d.point = pointFromColor();
    update();
}

// Puts the colour in the spec of the edited component; Alpha accepts either. An HSV colour keeps
// its hue when saturation or value drops to 0, which an RGB one cannot.
void KcColorLine::normalize()
{
    switch (d.colorComponent) {
    case Red:
    case Green:
    case Blue:
        if (d.color.spec() != QColor::Rgb)
            d.color = d.color.toRgb();
        break;
    case Hue:
    case Saturation:
    case Value:
        if (d.color.spec() != QColor::Hsv)
            d.color = d.color.toHsv();
        break;
    case Alpha:
        break;
    }
    // Achromatic colours such as white report hue -1, which would put the hue indicator before the
    // start of the strip, so they get hue 0.
    if (d.color.spec() == QColor::Hsv && (d.color.hue() == 360 || d.color.hue() == -1))
        d.color.setHsv(0, d.color.saturation(), d.color.value(), d.color.alpha());
}

QPointF KcColorLine::pointFromColor() const
{
    qreal t = 0;
    switch (d.colorComponent) {
    case Red:
        t = d.color.redF();
        break;
    case Green:
        t = d.color.greenF();
        break;
    case Blue:
        t = d.color.blueF();
        break;
    case Hue:
        // Inverse of the Hue case in colorFromPoint: a hue of 359.99 degrees gives 1, the far end
        // of the strip.
        t = d.color.hue() == 360 ? 0.0 : d.color.hueF() * 360 / 359.99;
        break;
    case Saturation:
        t = d.color.saturationF();
        break;
    case Value:
        t = d.color.valueF();
        break;
    case Alpha:
        t = d.color.alphaF();
        break;
    }
    if (d.flip)
        t = 1 - t;
    return d.orientation == Qt::Horizontal ? QPointF(t, 0) : QPointF(0, t);
}

QColor KcColorLine::colorFromPoint(const QPointF &point) const
{
    const qreal x = qBound<qreal>(0, point.x(), 1);
    const qreal y = qBound<qreal>(0, point.y(), 1);
    float t = float(d.orientation == Qt::Vertical ? y : x);
    if (d.flip)
        t = 1 - t;
    QColor c = d.color;
    float h, s, v, a;
    c.getHsvF(&h, &s, &v, &a);
    switch (d.colorComponent) {
    case Red:
        c.setRgbF(t, c.greenF(), c.blueF(), c.alphaF());
        break;
    case Green:
        c.setRgbF(c.redF(), t, c.blueF(), c.alphaF());
        break;
    case Blue:
        c.setRgbF(c.redF(), c.greenF(), t, c.alphaF());
        break;
    case Hue:
        // Stops at 359.99 degrees, because normalize turns 360 into 0 and the indicator would jump
        // back to the start.
        c.setHsvF(t * 359.99f / 360.0f, s, v, a);
        break;
    case Saturation:
        c.setHsvF(h, t, v, a);
        break;
    case Value:
        c.setHsvF(h, s, t, a);
        break;
    case Alpha:
        c.setHsvF(h, s, v, t);
        break;
    }
    return c;
}

QPointF KcColorLine::unitPoint(const QPointF &widgetPoint) const
{
    // 50 pixels into a 200-pixel strip gives 0.25. A zero extent gives 0 instead of a division by
    // zero; colorFromPoint clamps positions outside the strip.
    return {width() > 0 ? widgetPoint.x() / width() : 0.0, height() > 0 ? widgetPoint.y() / height() : 0.0};
}

void KcColorLine::dragTo(const QPointF &widgetPoint)
{
    const QColor c = colorFromPoint(unitPoint(widgetPoint));
    if (c == d.color)
        return;
    d.color = c;
    normalize();
    d.point = pointFromColor();
    update();
    Q_EMIT colorChanged(d.color);
}

void KcColorLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), d.color);
}

void KcColorLine::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before dragTo, so that a slot which hands the emitted colour back through setColor is
    // ignored.
    d.dragging = true;
    dragTo(event->position());
}

void KcColorLine::mouseMoveEvent(QMouseEvent *event)
{
    if (d.dragging)
        dragTo(event->position());
}

void KcColorLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        d.dragging = false;
}
