#ifndef KCCOLORTRIANGLE_H
#define KCCOLORTRIANGLE_H

#include <QColor>
#include <QPointF>

class QImage;

// The geometry and colours of the hue ring and the value-saturation
// triangle. Angles are radians counter-clockwise on screen from the right;
// hue 0 sits at the top, hue 90 at the right. Every result is finite and
// every colour valid, also for degenerate triangles (all corners on one
// point, or on one line).
namespace KcColorTriangle
{
struct Corners {
    QPointF hue;
    QPointF black;
    QPointF white;
};

// The angle of the hue corner for hue (taken modulo 360).
double hueAngle(int hue);
// The hue (0..359) at a ring angle.
int angleHue(double angle);
// The angle of point seen from centre; 0 at the centre itself.
double angleOf(const QPointF &point, const QPointF &centre);
// The point at angle and distance from centre.
QPointF polar(const QPointF &centre, double angle, double distance);
// The triangle for hue inscribed in the circle of radius about centre.
Corners corners(const QPointF &centre, double radius, int hue);

// Where colour lies in the triangle: black and white on their corners,
// otherwise where the line of equal value meets the line of equal
// saturation (the value line's hue-black end when they are parallel).
QPointF selectionPoint(const QColor &colour, const Corners &corners);

// Point itself when it lies inside the triangle, otherwise the nearest
// point of the edge facing it (as seen from centre), a corner included.
QPointF moveInside(const QPointF &point, const Corners &corners, const QPointF &centre);

// The opaque colour the triangle shows at point: hue corner at full
// saturation and value, black and white, interpolated linearly; channels
// floored and kept to 0..255.
QColor colourAt(const QPointF &point, const Corners &corners, int hue);

// Paints the triangle into image, pixel by pixel; pixels outside the image
// are left out.
void fill(QImage &image, const Corners &corners, int hue);

// Renders the hue ring of outer radius r (inner radius r - r / 5) centred
// in image, which it clears first.
void renderRing(QImage &image, int r);

// Dark colours get white markers: 30 R + 59 G + 11 B <= 12800.
bool isDark(const QColor &colour);
} // namespace KcColorTriangle

#endif // KCCOLORTRIANGLE_H
