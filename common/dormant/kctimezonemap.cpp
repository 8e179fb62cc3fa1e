/*
 * Turns a zone's offset into a pixel position and slides there: setZone fixes start and distance,
 * the time line drives animate, and paintEvent tiles the picture from the current offset.
 */
#include "common/dormant/kctimezonemap.h"

#include "common/dormant/kctimezone.h"

#include <QPainter>

KcTimeZoneMap::KcTimeZoneMap(QWidget *parent)
    : QWidget(parent), m_picture(":/Images/worldmap.png"), timeLine(600)
{
    connect(&timeLine, &QTimeLine::valueChanged, this, &KcTimeZoneMap::animate);
}

void KcTimeZoneMap::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void KcTimeZoneMap::setZone(int zoneId)
{
    // A running time line ignores start(), so it is stopped first.
    if (timeLine.state() == QTimeLine::Running)
        timeLine.stop();
    const double w = m_picture.width();
    const double h = m_picture.height();
    // For a 1000 by 500 picture and zone offset 5 this is -int(200 + 1000 - 138.9), that is -1061.
    const int target = -int(zoneOffset(zoneId) * w / 25.0 + w - h / 3.6);
    start = m_currentOffset;
    distance = target - m_currentOffset;
    timeLine.start();
    m_zone = zoneId;
}

void KcTimeZoneMap::animate(qreal value)
{
    m_currentOffset = int(distance * value + start);
    repaint();
}

void KcTimeZoneMap::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    // Copies side by side from the offset on, as many as the width needs.
    QPainter painter(this);
    const int w = m_picture.width();
    // The remainder keeps its sign: -1061 gives -61, already left of the edge, while a positive
    // one is moved left by a width.
    int x = m_currentOffset % w;
    if (x > 0)
        x -= w;
    for (; x < width(); x += w)
        painter.drawPixmap(x, 0, m_picture);
}
