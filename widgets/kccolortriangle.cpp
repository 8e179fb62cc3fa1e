/*
 * Does the geometry and painting of a colour picker made of a hue ring and a triangle with a hue,
 * a black and a white corner. Angles are in radians, counter-clockwise from the right, while y
 * grows downwards as on screen; angleOf and polar convert between the two. The triangle from
 * corners is handed to selectionPoint to turn a colour into a point, to moveInside and colourAt
 * for the way back, and to fill for painting. colourAt and fill share weights and mix, so a picked
 * colour agrees with the painted one. Nothing is kept between calls.
 */
#include "widgets/kccolortriangle.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace KcColorTriangle
{
namespace
{
constexpr double Pi = M_PI;
constexpr double TwoPi = 2 * M_PI;

double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Takes off a single turn, enough for the sums here, which stay below two turns. Exactly one turn
// is left as it is.
double reduced(double angle)
{
    return angle > TwoPi ? angle - TwoPi : angle;
}

// lo <= x < hi, for a sector that may cross the angle 0.
bool inSector(double x, double lo, double hi)
{
    // In degrees: for the sector 330 to 90 the end becomes 450, so an angle of 20 counts as 380
    // and is inside, while 340 is compared unchanged.
    if (lo > hi) {
        hi += TwoPi;
        if (x < Pi)
            x += TwoPi;
    }
    return lo <= x && x < hi;
}

// The point of the edge u-w nearest to point.
QPointF nearestOnEdge(const QPointF &point, const QPointF &u, const QPointF &w)
{
    const QPointF edge = w - u;
    const double length2 = dot(edge, edge);
    // Coinciding ends would mean a division by zero below.
    if (length2 <= 0)
        return u;
    // The projection as a fraction of the edge: for (0, 0)-(10, 0) and the point (3, 4) it is 30 /
    // 100, giving (3, 0). Fractions outside 0 to 1 fall back to an end.
    const double t = dot(point - u, edge) / length2;
    if (t <= 0)
        return u;
    if (t >= 1)
        return w;
    return u + edge * t;
}

int channel(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::clamp(int(std::floor(value)), 0, 255);
}

// Barycentric weights of point for the hue and black corners (white gets
// the rest); false for a triangle without area.
bool weights(const QPointF &point, const Corners &c, double *hue, double *black)
{
    // A signed area; the weights divide by it, so they come out the same whichever way round the
    // corners run.
    const double area = cross(c.black - c.hue, c.white - c.hue);
    if (std::abs(area) < 1e-9)
        return false;
    *hue = cross(c.black - point, c.white - point) / area;
    *black = cross(c.white - point, c.hue - point) / area;
    return std::isfinite(*hue) && std::isfinite(*black);
}

// White adds equally to all channels and black adds nothing. Weights of 0.5 hue and 0.25 black
// leave 0.25 white, or 63.75, so pure red gives (191, 63, 63).
QRgb mix(double hueWeight, double blackWeight, const QColor &hueColour)
{
    const double white = 255.0 * (1.0 - hueWeight - blackWeight);
    return qRgb(channel(hueWeight * hueColour.red() + white), channel(hueWeight * hueColour.green() + white),
                channel(hueWeight * hueColour.blue() + white));
}

QColor pureHue(int hue)
{
    return QColor::fromHsv(((hue % 360) + 360) % 360, 255, 255).toRgb();
}
} // namespace

// Hue 0 points straight up and hues grow clockwise: 120 gives 240 + 90 = 330 degrees, at the lower
// right. The hue may be negative or above 359.
double hueAngle(int hue)
{
    hue = ((hue % 360) + 360) % 360;
    return reduced((360 - hue) * TwoPi / 360 + Pi / 2);
}

// The inverse of hueAngle, down to whole degrees. Straight up gives 360, which the final modulo
// turns into 0.
int angleHue(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    double t = std::fmod(angle - Pi / 2, TwoPi);
    if (t < 0)
        t += TwoPi;
    const int hue = 360 - int(t * 360 / TwoPi);
    return ((hue % 360) + 360) % 360;
}

double angleOf(const QPointF &point, const QPointF &centre)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double d = std::hypot(dx, dy);
    // Written so that a NaN distance is caught as well as the centre itself.
    if (!(d > 0))
        return 0;
    const double theta = std::acos(std::clamp(dx / d, -1.0, 1.0));
    // acos covers only half a turn, so points level with the centre or below it are mirrored. A
    // point directly to the right therefore gives a full turn, not 0.
    return dy >= 0 ? TwoPi - theta : theta;
}

QPointF polar(const QPointF &centre, double angle, double distance)
{
    return QPointF(centre.x() + distance * std::cos(angle), centre.y() - distance * std::sin(angle));
}

// The black and white corners follow the hue corner at a third of a turn each, counter-clockwise;
// the sectors in moveInside depend on that order.
Corners corners(const QPointF &centre, double radius, int hue)
{
    const double a = hueAngle(hue);
    const double b = reduced(a + TwoPi / 3);
    const double c = reduced(a + 2 * TwoPi / 3);
    return {polar(centre, a, radius), polar(centre, b, radius), polar(centre, c, radius)};
}

// Finds the point by saturation and value alone; the colour's own hue is ignored in favour of the
// one the corners were made for. At full value the first line is the hue-white edge and the result
// is p3; at full saturation it is p1, on the hue-black edge.
QPointF selectionPoint(const QColor &colour, const Corners &c)
{
    const QRgb rgb = colour.rgb();
    if (qRed(rgb) == 0 && qGreen(rgb) == 0 && qBlue(rgb) == 0)
        return c.black;
    if (qRed(rgb) == 255 && qGreen(rgb) == 255 && qBlue(rgb) == 255)
        return c.white;
    const QColor hsv = colour.toHsv();
    const double s = hsv.hsvSaturation();
    const double v = hsv.value();
    const QPointF p1 = c.hue + (c.black - c.hue) * ((255 - v) / 255);
    const QPointF p2 = c.black + (c.white - c.black) * (v / 255);
    const QPointF p3 = c.hue + (c.white - c.hue) * ((255 - s) / 255);
    // Line p1-p2 (equal value) meets line black-p3 (equal saturation).
    const QPointF valueLine = p2 - p1;
    const QPointF saturationLine = p3 - c.black;
    const double determinant = cross(valueLine, saturationLine);
    // The lines do not cross in a triangle without area.
    if (std::abs(determinant) < 1e-12)
        return p1;
    const double t = cross(c.black - p1, saturationLine) / determinant;
    const QPointF point = p1 + valueLine * t;
    return std::isfinite(point.x()) && std::isfinite(point.y()) ? point : p1;
}

// The sector around the centre tells which edge the point faces, and only that edge is tested. A
// point beyond it moves to the nearest place on it, while points inside, or in no sector, come
// back unchanged.
QPointF moveInside(const QPointF &point, const Corners &c, const QPointF &centre)
{
    const double a = angleOf(c.hue, centre);
    const double b = angleOf(c.black, centre);
    const double w = angleOf(c.white, centre);
    const double p = angleOf(point, centre);
    QPointF u, v, opposite;
    if (inSector(p, a, b))
        u = c.hue, v = c.black, opposite = c.white;
    else if (inSector(p, b, w))
        u = c.black, v = c.white, opposite = c.hue;
    else if (inSector(p, w, a))
        u = c.white, v = c.hue, opposite = c.black;
    else
        return point;
    const double inner = cross(v - u, opposite - u);
    const double side = cross(v - u, point - u);
    // Opposite signs mean that the point and the third corner lie on different sides of the edge.
    // In a flat triangle whatever is off the line counts as outside.
    const bool outside = inner == 0 ? side != 0 : side * inner < 0;
    return outside ? nearestOnEdge(point, u, v) : point;
}

QColor colourAt(const QPointF &point, const Corners &c, int hue)
{
    const QColor top = pureHue(hue);
    double hueWeight = 0, blackWeight = 0;
    if (weights(point, c, &hueWeight, &blackWeight))
        return QColor(mix(hueWeight, blackWeight, top));
    // No area: the colour of the nearest corner.
    const double toHue = dot(point - c.hue, point - c.hue);
    const double toBlack = dot(point - c.black, point - c.black);
    const double toWhite = dot(point - c.white, point - c.white);
    if (toHue <= toBlack && toHue <= toWhite)
        return top;
    return toBlack <= toWhite ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

void fill(QImage &image, const Corners &c, int hue)
{
    // The rows are written as QRgb below, which needs four bytes per pixel.
    if (image.depth() != 32)
        return;
    const QColor top = pureHue(hue);
    // The braces select the overload that returns copies; references to these temporaries would
    // dangle.
    const auto [minY, maxY] = std::minmax({c.hue.y(), c.black.y(), c.white.y()});
    const auto [minX, maxX] = std::minmax({c.hue.x(), c.black.x(), c.white.x()});
    // Must come before the conversions to int, which are undefined for infinities and NaN.
    if (!std::isfinite(minY) || !std::isfinite(maxY) || !std::isfinite(minX) || !std::isfinite(maxX))
        return;
    const int firstRow = std::max(0, int(std::floor(minY)));
    const int lastRow = std::min(image.height() - 1, int(std::floor(maxY)));
    const int firstColumn = std::max(0, int(std::floor(minX)));
    const int lastColumn = std::min(image.width() - 1, int(std::floor(maxX)));
    // A small tolerance, so that rounding does not drop pixels lying right on an edge.
    constexpr double Edge = -1e-9;
    for (int y = firstRow; y <= lastRow; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = firstColumn; x <= lastColumn; ++x) {
            double hueWeight = 0, blackWeight = 0;
            // Pixels are sampled at their centres. The area is the same for each of them, so one
            // failure ends the whole fill.
            if (!weights(QPointF(x + 0.5, y + 0.5), c, &hueWeight, &blackWeight))
                return;
            // Pixels outside the triangle keep what the image already holds.
            if (hueWeight < Edge || blackWeight < Edge || 1.0 - hueWeight - blackWeight < Edge)
                continue;
            row[x] = mix(hueWeight, blackWeight, top);
        }
    }
}

void renderRing(QImage &image, int r)
{
    image.fill(Qt::transparent);
    if (r <= 0)
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint centre = image.rect().center();
    // The band takes a fifth of the radius: r = 100 gives an inner radius of 80.
    const int ri = r - r / 5;
    QConicalGradient gradient(centre, 90);
    // The gradient starts at the top and runs counter-clockwise, so hues fall along it, in line
    // with hueAngle. The modulo turns the 360 at the start into 0.
    for (double e = 0; e <= 1; e += 0.1)
        gradient.setColorAt(e, QColor::fromHsv(int(360 - 360 * e) % 360, 255, 255));
    const QRect inner(centre.x() - ri, centre.y() - ri, 2 * ri + 1, 2 * ri + 1);
    const QRect outer(centre.x() - r, centre.y() - r, 2 * r + 1, 2 * r + 1);
    QPainterPath ring;
    // With odd-even filling the inner ellipse becomes a hole, and the clip leaves just the band.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(inner);
    ring.addEllipse(outer);
    painter.setClipPath(ring);
    painter.fillRect(image.rect(), gradient);
    // Both edges shaded as if lit from the top left.
    for (int k = 0; k <= 5760; k += 20) {
        // Arc angles count in sixteenths of a degree, 5760 to the turn. The cosine peaks at k =
        // 1800, 112.5 degrees clockwise from the top; there the inner edge is lightest and the
        // outer darkest, and half a turn on it is the reverse.
        const double q = std::cos((k - 1800) / 5760.0 * TwoPi);
        const int hue = int(k / 5760.0 * 360) % 360;
        const int a = int((q * 0.5 + 0.5) * 255);
        // 1440 is the top, and subtracting k goes clockwise, matching the hue taken from k.
        const int start = 1440 - k;
        QPen pen(QColor::fromHsv(hue, (255 - a) / 2 + 128, 255 - (255 - a) / 4), image.width() / 400,
                 Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawArc(inner, start, 20);
        pen.setColor(QColor::fromHsv(hue, a / 2 + 128, 255 - a / 4));
        painter.setPen(pen);
        painter.drawArc(outer, start, 20);
    }
}

// The weights add up to 100, so the limit is a grey of 128: that one still counts as dark, 129
// does not. Pure red (7650) is dark, pure green (15045) is not.
bool isDark(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return 30 * qRed(rgb) + 59 * qGreen(rgb) + 11 * qBlue(rgb) <= 12800;
}
} // namespace KcColorTriangle
