/*
 * Paints a world map, three page-layout pictures, two small icons and a landscape in code, and
 * saves them into one folder. The map is drawn in the writing function itself from a table of
 * coast corners; the other pictures come from helpers that each return a finished image. Results
 * are collected in one flag, so a failed file makes the call return false without keeping the rest
 * from being written.
 */
#include "sgdormantart.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace
{

// Coarse coast lines as (longitude, latitude) corners.
const QList<QList<QPointF>> &continents()
{
    // Built once, on the first call. The corners of a shape are listed in order along its outline,
    // and drawPolygon joins the last to the first, so the first need not be repeated. Shapes that
    // reach longitude 180 or -180 stop at the map's edge, and Antarctica has two extra corners at
    // latitude -90 to fill the map down to its bottom.
    static const QList<QList<QPointF>> shapes = {
        // North America
        {{-168, 66}, {-140, 70}, {-95, 72},  {-80, 63},  {-62, 58},  {-55, 50},  {-70, 43}, {-76, 35},
         {-81, 25},  {-90, 29},  {-97, 26},  {-97, 20},  {-88, 15},  {-83, 9},   {-80, 8},  {-86, 13},
         {-105, 20}, {-117, 32}, {-124, 40}, {-124, 48}, {-135, 58}, {-152, 60}, {-165, 60}},
        // Greenland
        {{-55, 82}, {-25, 83}, {-20, 72}, {-42, 60}, {-52, 65}, {-60, 76}},
        // South America
        {{-80, 8},
         {-62, 10},
         {-50, 0},
         {-35, -7},
         {-40, -22},
         {-48, -28},
         {-58, -38},
         {-65, -45},
         {-68, -55},
         {-75, -50},
         {-72, -30},
         {-70, -18},
         {-81, -5}},
        // Europe and Asia
        {{-10, 36}, {-9, 43},  {-2, 48},  {5, 53},   {8, 57},   {5, 62},   {15, 69},  {28, 71},  {45, 68},
         {70, 73},  {100, 78}, {140, 73}, {180, 69}, {180, 64}, {160, 60}, {142, 54}, {140, 45}, {130, 42},
         {122, 38}, {122, 30}, {110, 20}, {106, 10}, {100, 13}, {98, 8},   {92, 21},  {80, 15},  {77, 8},
         {72, 20},  {66, 25},  {57, 25},  {52, 17},  {44, 12},  {35, 28},  {35, 36},  {27, 37},  {22, 40},
         {18, 40},  {12, 44},  {8, 44},   {3, 43},   {-5, 36}},
        // Africa
        {{-17, 21},
         {-10, 30},
         {-5, 36},
         {10, 37},
         {20, 32},
         {32, 31},
         {35, 28},
         {43, 12},
         {51, 12},
         {40, -2},
         {40, -15},
         {35, -25},
         {20, -35},
         {17, -29},
         {12, -15},
         {9, -1},
         {9, 4},
         {-8, 4},
         {-17, 14}},
        // Australia
        {{114, -22},
         {122, -18},
         {131, -12},
         {137, -12},
         {142, -11},
         {146, -19},
         {153, -26},
         {150, -37},
         {141, -38},
         {131, -31},
         {115, -34}},
        // Antarctica
        {{-180, -78},
         {-120, -74},
         {-60, -64},
         {0, -70},
         {60, -67},
         {120, -66},
         {180, -78},
         {180, -90},
         {-180, -90}},
    };
    return shapes;
}

// A page of text lines with a picture standing left (-1), in the flow (0) or
// right (1).
QImage floatPicture(int where)
{
    QImage page(52, 64, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::white);
    // A 1 pixel outline adds one pixel to the rectangle's size, so 51 x 63 fills the 52 x 64 page
    // exactly.
    p.drawRect(0, 0, 51, 63);
    const QRect box = where < 0   ? QRect(5, 8, 18, 16)
                      : where > 0 ? QRect(29, 8, 18, 16)
                                  : QRect(17, 22, 18, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 140, 200));
    p.drawRect(box);
    p.setBrush(QColor(170, 170, 170));
    for (int y = 8; y < 58; y += 5) {
        // A line is 2 pixels high and counts as beside the picture when it touches or nearly
        // touches its rows. For the left picture, rows 8 to 23, the lines at y 8, 13, 18 and 23
        // are shortened, and the one at 28 is full again. For the picture in the flow, rows 22 to
        // 37, the lines at 23, 28 and 33 are left out altogether. The short lines are 21 pixels
        // wide, which leaves a gap of 3 pixels next to the picture.
        const bool beside = y + 2 >= box.top() && y <= box.bottom();
        if (!beside)
            p.drawRect(5, y, 42, 2);
        else if (where < 0)
            p.drawRect(26, y, 21, 2);
        else if (where > 0)
            p.drawRect(5, y, 21, 2);
    }
    return page;
}

QImage icon16(bool browse)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // A folder with a tab when browsing, otherwise a framed picture with a hill and a sun.
    if (browse) {
        p.setPen(QColor(150, 110, 30));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
    } else {
        p.setPen(QColor(60, 90, 140));
        p.setBrush(QColor(200, 225, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 150, 70));
        p.drawPolygon(QPolygonF({{2, 13}, {7, 7}, {11, 13}}));
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QPointF(11, 6), 1.8, 1.8);
    }
    return icon;
}

// A soft sky with two hills, 800 x 600.
QImage background()
{
    // No alpha channel is needed: the gradient covers the whole image, and the picture is saved as
    // JPEG, which has none.
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(225, 238, 248));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 165, 95));
    // The centres lie below the bottom edge at 600, so just the caps show: this hill peaks at y
    // 420, the next at 460. The second is painted over the first where they meet.
    p.drawEllipse(QPointF(180, 720), 420, 300);
    p.setBrush(QColor(95, 145, 80));
    p.drawEllipse(QPointF(650, 760), 400, 300);
    return image;
}

} // namespace

bool sgWriteDormantPictures(const QString &folder)
{
    QDir().mkpath(folder);
    QImage map(720, 360, QImage::Format_RGB32);
    map.fill(QColor(46, 92, 140));
    QPainter p(&map);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 110, 160));
    // Meridians and parallels come every 30 degrees, or 60 pixels, leaving out the map's edges.
    // They are drawn before the land, which therefore covers them.
    for (int lon = 30; lon < 360; lon += 30)
        p.drawLine(lon * 2, 0, lon * 2, 360);
    for (int lat = 30; lat < 180; lat += 30)
        p.drawLine(0, lat * 2, 720, lat * 2);
    p.setPen(QPen(QColor(70, 110, 50), 1));
    p.setBrush(QColor(112, 150, 80));
    for (const QList<QPointF> &shape : continents()) {
        QPolygonF polygon;
        // Shifts the origin to the top left corner and turns latitude upside down, since y grows
        // downwards. The corner (-168, 66) becomes (24, 48). The factor 2 has to match the 720 x
        // 360 size of the map.
        for (const QPointF &corner : shape)
            polygon << QPointF((corner.x() + 180) * 2, (90 - corner.y()) * 2);
        p.drawPolygon(polygon);
    }
    p.end();
    bool ok = map.save(folder + "/worldmap.png", "PNG");
    // The save comes first in each of these lines, because "ok && save" would skip it after a
    // failure.
    ok = floatPicture(-1).save(folder + "/FloatLeftIcon_64.png", "PNG") && ok;
    ok = floatPicture(0).save(folder + "/FloatInIcon_64.png", "PNG") && ok;
    ok = floatPicture(1).save(folder + "/FloatRightIcon_64.png", "PNG") && ok;
    ok = icon16(false).save(folder + "/AddImageIcon_16.png", "PNG") && ok;
    ok = icon16(true).save(folder + "/BrowseImageIcon_16.png", "PNG") && ok;
    ok = background().save(folder + "/Background_800.jpg", "JPG", 80) && ok;
    return ok;
}
