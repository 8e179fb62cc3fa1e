#ifndef KCCOLORLINE_H
#define KCCOLORLINE_H

#include <QColor>
#include <QPointF>
#include <QWidget>

// A strip that shows and edits one component of a colour: the indicator sits
// at the component's value along the strip. Dragging the indicator changes
// the colour and emits colorChanged; while a drag lasts, setColor and
// setColorComponent are ignored. GUI thread only.
class KcColorLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int indicatorSpace READ indicatorSpace WRITE setIndicatorSpace)
    Q_PROPERTY(int indicatorSize READ indicatorSize WRITE setIndicatorSize)
    Q_PROPERTY(bool flip READ flip WRITE setFlip)
    Q_PROPERTY(bool backgroundCheckered READ backgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(ColorComponent colorComponent READ colorComponent WRITE setColorComponent)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
public:
    enum ColorComponent { Red = 0, Green, Blue, Hue, Saturation, Value, Alpha };
    Q_ENUM(ColorComponent)

    explicit KcColorLine(QWidget *parent = nullptr);

    QColor color() const { return d.color; }
    int indicatorSpace() const { return d.indicatorSpace; }
    void setIndicatorSpace(int space);
    int indicatorSize() const { return d.indicatorSize; }
    void setIndicatorSize(int size);
    bool flip() const { return d.flip; }
    void setFlip(bool flip);
    bool backgroundCheckered() const { return d.backgroundCheckered; }
    void setBackgroundCheckered(bool checkered);
    ColorComponent colorComponent() const { return d.colorComponent; }
    void setColorComponent(ColorComponent component);
    Qt::Orientation orientation() const { return d.orientation; }
    void setOrientation(Qt::Orientation orientation);

    // The indicator in unit coordinates: (t, 0) on a horizontal strip,
    // (0, t) on a vertical one.
    QPointF point() const { return d.point; }
    // The colour that the indicator at point would give.
    QColor colorFromPoint(const QPointF &point) const;

public Q_SLOTS:
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void normalize();
    QPointF pointFromColor() const;
    QPointF unitPoint(const QPointF &widgetPoint) const;
    void dragTo(const QPointF &widgetPoint);

    struct Private {
        QColor color = Qt::white;
        ColorComponent colorComponent = Value;
        bool flip = false;
        Qt::Orientation orientation = Qt::Horizontal;
        bool dragging = false;
        QPointF point;
        int indicatorSpace = 4;
        int indicatorSize = 8;
        bool backgroundCheckered = true;
    } d;
};

#endif // KCCOLORLINE_H
