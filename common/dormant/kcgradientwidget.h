/*
 * Declares a widget that keeps separate geometry for each gradient type, so switching the type and
 * back finds the earlier points unchanged. Type and spread travel as plain ints holding QGradient
 * enum values and are interpreted only when painting.
 */
#ifndef KCGRADIENTWIDGET_H
#define KCGRADIENTWIDGET_H

#include <QGradient>
#include <QPointF>
#include <QWidget>

// The preview of the gradient editor: holds a gradient's type, spread,
// geometry and stops and fills itself with it. Each setter repaints only
// when its value changes. GUI thread only.
class KcGradientWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ backgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit KcGradientWidget(QWidget *parent = nullptr);

    bool backgroundCheckered() const { return m_backgroundCheckered; }
    void setBackgroundCheckered(bool checkered);

    QGradientStops gradientStops() const { return m_stops; }
    int gradientType() const { return m_type; }
    // 0 linear, 1 radial, 2 conical; 3 (no gradient) is ignored.
    void setGradientType(int type);
    int gradientSpread() const { return m_spread; }
    // The value is not checked; it is cast to QGradient::Spread at paint time.
    void setGradientSpread(int spread);
    // The linear points are clamped into the unit square.
    QPointF startLinear() const { return m_startLinear; }
    void setStartLinear(const QPointF &point);
    QPointF endLinear() const { return m_endLinear; }
    void setEndLinear(const QPointF &point);
    QPointF centralRadial() const { return m_centralRadial; }
    // Unlike the linear points, the radial and conical ones are stored as given and may lie
    // outside the unit square.
    void setCentralRadial(const QPointF &point);
    QPointF focalRadial() const { return m_focalRadial; }
    void setFocalRadial(const QPointF &point);
    qreal radiusRadial() const { return m_radiusRadial; }
    // Measured in the same unit coordinates: 0.5 around the default centre reaches the middle of
    // each edge.
    void setRadiusRadial(qreal radius);
    QPointF centralConical() const { return m_centralConical; }
    void setCentralConical(const QPointF &point);
    qreal angleConical() const { return m_angleConical; }
    // In degrees, as QConicalGradient takes it; not reduced to one turn.
    void setAngleConical(qreal angle);

public Q_SLOTS:
    // An empty list is allowed and paints white.
    void setGradientStops(const QGradientStops &stops);

Q_SIGNALS:
    void startLinearChanged(const QPointF &point);
    void endLinearChanged(const QPointF &point);
    void centralRadialChanged(const QPointF &point);
    void focalRadialChanged(const QPointF &point);
    void radiusRadialChanged(qreal radius);
    void centralConicalChanged(const QPointF &point);
    void angleConicalChanged(qreal angle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Shared by the point setters: stores point in field and schedules a repaint, or returns false
    // if the two already match.
    bool setPoint(QPointF &field, const QPointF &point);

    QGradientStops m_stops;
    int m_type = QGradient::LinearGradient;
    int m_spread = QGradient::PadSpread;
    // By default the linear gradient runs from the top left corner to the bottom right.
    QPointF m_startLinear{0, 0};
    QPointF m_endLinear{1, 1};
    QPointF m_centralRadial{0.5, 0.5};
    QPointF m_focalRadial{0.5, 0.5};
    qreal m_radiusRadial = 0.5;
    QPointF m_centralConical{0.5, 0.5};
    qreal m_angleConical = 0;
    bool m_backgroundCheckered = true;
};

#endif // KCGRADIENTWIDGET_H
