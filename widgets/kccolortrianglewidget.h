#ifndef KCCOLORTRIANGLEWIDGET_H
#define KCCOLORTRIANGLEWIDGET_H

#include "widgets/kccolortriangle.h"

#include <QImage>
#include <QWidget>

// A colour picker in hue, saturation and value: a ring of all hues (hue 0
// at the top, 90 at the right) around a triangle whose corners are the pure
// hue, black and white. A left press on the ring picks the hue, one inside
// picks the colour under it (a point outside the triangle is taken to its
// nearest edge point); a drag keeps to what the press picked. Left and
// Right step the hue by 1 with wrap-around, Up and Down the value by 5
// (with Shift the saturation); every other key is swallowed.
//
// colorChanged(QColor) reports each change, but not a colour set again.
// The colour is always valid: hues are taken modulo 360, and a grey keeps
// the hue the triangle shows. The ring is rendered only when the size
// changes. GUI thread only.
class KcColorTriangleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcColorTriangleWidget(QWidget *parent = nullptr);

    QColor color() const { return currentColor; }
    // The hue the triangle shows, 0..359.
    int hue() const { return currentHue; }
    // Where the colour lies, and where the ring marker sits, in widget
    // coordinates.
    QPointF selectionPoint() const { return selection; }
    QPointF ringMarker() const { return marker; }
    const KcColorTriangle::Corners &corners() const { return triangle; }
    int ringRadius() const { return r; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

public Q_SLOTS:
    // Shows col; nothing for the current colour or an invalid one.
    void setColor(const QColor &col);

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Drag { None, Ring, Triangle };

    // Takes the ring's size from the contents rectangle when it changed.
    void measure();
    // Corners, ring marker and selection point for the current hue and colour.
    void place();
    void pickHue(const QPointF &at);
    void pickInside(const QPointF &at, bool keepHue);

    QImage background;
    bool rebuild = true;
    QSize measured;
    QPointF centre;
    int r = 0;
    int markerWidth = 0;
    int markerSize = 0;
    KcColorTriangle::Corners triangle;
    QPointF marker;
    QPointF selection;
    QColor currentColor;
    int currentHue = 0;
    Drag drag = Drag::None;
};

#endif // KCCOLORTRIANGLEWIDGET_H
