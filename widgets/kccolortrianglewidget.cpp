/*
 * Draws the picker and turns mouse and key input into a colour, leaving the geometry and colour
 * sums to KcColorTriangle. measure() derives the ring from the contents rectangle, and place()
 * derives the corners and markers from the current hue and colour; input and painting go through
 * measure() first. The hue is kept apart from the colour because a grey has none of its own.
 * Painting lays a freshly filled triangle and the markers over a cached ring.
 */
#include "widgets/kccolortrianglewidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace ct = KcColorTriangle;

KcColorTriangleWidget::KcColorTriangleWidget(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    // Going through setColor sets the hue and the geometry too; currentColor is still invalid
    // here, so the early return is not taken.
    setColor(QColor::fromHsv(76, 184, 206));
}

QSize KcColorTriangleWidget::sizeHint() const
{
    return QSize(100, 100);
}

int KcColorTriangleWidget::heightForWidth(int width) const
{
    return width;
}

void KcColorTriangleWidget::setColor(const QColor &col)
{
    if (!col.isValid() || col == currentColor)
        return;
    currentColor = col;
    // QColor reports -1 for a colour without a hue; the last hue then stays, so the triangle does
    // not turn when a grey is set.
    if (col.hue() != -1)
        currentHue = col.hue() % 360;
    measure();
    // measure() places the markers only when the size changed, so a new colour in an unchanged
    // widget needs this call.
    place();
    update();
    Q_EMIT colorChanged(col);
}

void KcColorTriangleWidget::measure()
{
    const QRect contents = contentsRect();
    if (contents.size() == measured)
        return;
    measured = contents.size();
    // With contents of 100 by 100 pixels, right - left is 99, so r is 49, markerSize 3 and
    // markerWidth 0, which Qt draws as a one-pixel line.
    r = qMax(0, qMin((contents.right() - contents.left()) / 2, (contents.bottom() - contents.top()) / 2));
    centre = QPointF((contents.left() + contents.right()) / 2, (contents.top() + contents.bottom()) / 2);
    markerWidth = r / 50;
    markerSize = int(std::floor(r / 12.5));
    rebuild = true;
    place();
}

void KcColorTriangleWidget::place()
{
    triangle = ct::corners(centre, r - r / 5.0, currentHue);
    marker = ct::polar(centre, ct::hueAngle(currentHue), r - r / 10.0);
    selection = ct::selectionPoint(currentColor, triangle);
}

void KcColorTriangleWidget::resizeEvent(QResizeEvent *)
{
    measure();
    update();
}

void KcColorTriangleWidget::pickHue(const QPointF &at)
{
    const int hue = ct::angleHue(ct::angleOf(at, centre));
    if (hue != currentHue) {
        currentHue = hue;
        currentColor = QColor::fromHsv(hue, currentColor.hsvSaturation(), currentColor.value(), 255);
        place();
        Q_EMIT colorChanged(currentColor);
    }
    update();
}

void KcColorTriangleWidget::pickInside(const QPointF &at, bool keepHue)
{
    selection = ct::moveInside(at, triangle, centre);
    QColor picked = ct::colourAt(selection, triangle, currentHue);
    // A drag rebuilds the colour on the held hue; the hue read back from whole-number channels
    // could drift by rounding, or be missing for a grey.
    if (keepHue)
        picked = QColor::fromHsv(currentHue, picked.hsvSaturation(), picked.value(), 255);
    // Compared as RGB, because QColor's own comparison also tells an HSV colour from an RGB one
    // that looks the same.
    if (picked.rgb() != currentColor.rgb()) {
        currentColor = picked;
        Q_EMIT colorChanged(currentColor);
    }
    update();
}

void KcColorTriangleWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    measure();
    const QPointF at = event->position();
    // A press anywhere beyond the inner radius counts as the ring, also in the widget's corners:
    // with r 49 the limit is 49 - 9 = 40.
    if (std::hypot(at.x() - centre.x(), at.y() - centre.y()) > r - r / 5) {
        drag = Drag::Ring;
        pickHue(at);
    } else {
        drag = Drag::Triangle;
        pickInside(at, false);
    }
}

void KcColorTriangleWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    measure();
    if (drag == Drag::Ring)
        pickHue(event->position());
    else
        pickInside(event->position(), true);
}

void KcColorTriangleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        drag = Drag::None;
}

void KcColorTriangleWidget::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    int saturation = currentColor.hsvSaturation();
    int value = currentColor.value();
    int &level = event->modifiers() & Qt::ShiftModifier ? saturation : value;
    int hue = currentHue;
    switch (event->key()) {
    case Qt::Key_Left:
        hue = (hue + 359) % 360;
        break;
    case Qt::Key_Right:
        hue = (hue + 1) % 360;
        break;
    case Qt::Key_Up:
        // Up lowers the level and Down raises it, both stopping at the ends: 5 goes to 0, 6 to 1,
        // and 250 and 251 both to 255.
        level = level < 6 ? 0 : level - 5;
        break;
    case Qt::Key_Down:
        level = level > 250 ? 255 : level + 5;
        break;
    default:
        return;
    }
    setColor(QColor::fromHsv(hue, saturation, value, 255));
}

void KcColorTriangleWidget::paintEvent(QPaintEvent *event)
{
    measure();
    const QRect contents = contentsRect();
    if (contents.isEmpty())
        return;
    if (rebuild || background.size() != contents.size()) {
        background = QImage(contents.size(), QImage::Format_ARGB32_Premultiplied);
        ct::renderRing(background, r);
        rebuild = false;
    }
    // Everything below is drawn in the coordinates of the contents.
    const QPointF offset = contents.topLeft();
    const ct::Corners local{triangle.hue - offset, triangle.black - offset, triangle.white - offset};
    // The copy keeps the triangle and markers, which change with the colour, out of the cached
    // ring.
    QImage picture = background.copy();
    ct::fill(picture, local, currentHue);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen outline(QColor(0, 0, 0, 128), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(outline);
    painter.drawLine(local.hue, local.black);
    painter.drawLine(local.black, local.white);
    painter.drawLine(local.white, local.hue);
    const auto markerPen = [this](const QColor &colour) {
        return QPen(ct::isDark(colour) ? Qt::white : Qt::black, markerWidth);
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(markerPen(QColor::fromHsv(currentHue, 255, 255)));
    const QPointF ring = marker - offset;
    painter.drawEllipse(
        QRect(int(ring.x() - markerSize / 2.0), int(ring.y() - markerSize / 2.0), markerSize, markerSize));
    painter.setPen(markerPen(currentColor));
    const QPointF point = selection - offset;
    painter.drawEllipse(QRectF(point.x() - markerSize / 2.0, point.y() - markerSize / 2.0, markerSize + 0.5,
                               markerSize + 0.5));
    painter.end();

    QPainter widget(this);
    if (event->rect().intersects(contents))
        widget.setClipRegion(event->region() & contents);
    widget.drawImage(contents.topLeft(), picture);
}
