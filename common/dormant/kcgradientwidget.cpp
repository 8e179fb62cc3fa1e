/*
 * Stores the parameters of a linear, radial and conical gradient and builds the one selected by
 * m_type afresh on every paint. Setters only record a value and schedule a repaint, so several
 * changes in a row can end in a single paint. Coordinates are fractions of the widget's size,
 * which makes the picture follow a resize without recalculation.
 */
#include "common/dormant/kcgradientwidget.h"

#include <QPainter>

namespace
{

QPointF clampUnit(const QPointF &point)
{
    return {qBound<qreal>(0, point.x(), 1), qBound<qreal>(0, point.y(), 1)};
}

} // namespace

KcGradientWidget::KcGradientWidget(QWidget *parent) : QWidget(parent) {}

void KcGradientWidget::setBackgroundCheckered(bool checkered)
{
    if (m_backgroundCheckered == checkered)
        return;
    m_backgroundCheckered = checkered;
    update();
}

void KcGradientWidget::setGradientStops(const QGradientStops &stops)
{
    m_stops = stops;
    update();
}

void KcGradientWidget::setGradientType(int type)
{
    if (type == QGradient::NoGradient || type == m_type)
        return;
    m_type = type;
    update();
}

void KcGradientWidget::setGradientSpread(int spread)
{
    if (spread == m_spread)
        return;
    m_spread = spread;
    update();
}

bool KcGradientWidget::setPoint(QPointF &field, const QPointF &point)
{
    // QPointF compares with a tolerance, so a negligible change neither gets stored nor repaints.
    if (field == point)
        return false;
    field = point;
    update();
    return true;
}

void KcGradientWidget::setStartLinear(const QPointF &point)
{
    // Compared before clamping here and after it in setPoint: with (1, 0.5) stored, (1.5, 0.5)
    // passes this test, clamps to the stored point and causes no repaint.
    if (m_startLinear != point)
        setPoint(m_startLinear, clampUnit(point));
}

void KcGradientWidget::setEndLinear(const QPointF &point)
{
    if (m_endLinear != point)
        setPoint(m_endLinear, clampUnit(point));
}

void KcGradientWidget::setCentralRadial(const QPointF &point)
{
    setPoint(m_centralRadial, point);
}

void KcGradientWidget::setFocalRadial(const QPointF &point)
{
    setPoint(m_focalRadial, point);
}

void KcGradientWidget::setRadiusRadial(qreal radius)
{
    if (radius == m_radiusRadial)
        return;
    m_radiusRadial = radius;
    update();
}

void KcGradientWidget::setCentralConical(const QPointF &point)
{
    setPoint(m_centralConical, point);
}

void KcGradientWidget::setAngleConical(qreal angle)
{
    if (angle == m_angleConical)
        return;
    m_angleConical = angle;
    update();
}

void KcGradientWidget::paintEvent(QPaintEvent *)
{
    QGradient gradient;
    switch (m_type) {
    case QGradient::LinearGradient:
        // Assigning to the QGradient base loses nothing, as the base class holds the data of all
        // gradient kinds.
        gradient = QLinearGradient(m_startLinear, m_endLinear);
        break;
    case QGradient::RadialGradient:
        gradient = QRadialGradient(m_centralRadial, m_radiusRadial, m_focalRadial);
        break;
    case QGradient::ConicalGradient:
        gradient = QConicalGradient(m_centralConical, m_angleConical);
        break;
    default:
        // A type outside the three known ones is stored by setGradientType but paints nothing.
        return;
    }
    // QGradient falls back to black to white when it has no stops; two white stops make an empty
    // list paint plain white instead.
    gradient.setStops(m_stops.isEmpty() ? QGradientStops{{0, Qt::white}, {1, Qt::white}} : m_stops);
    gradient.setSpread(QGradient::Spread(m_spread));
    // Makes (0, 0) to (1, 1) span the whole widget, which the unit coordinates rely on.
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    QPainter(this).fillRect(rect(), gradient);
}
