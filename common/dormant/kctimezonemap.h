#ifndef KCTIMEZONEMAP_H
#define KCTIMEZONEMAP_H

#include <QPixmap>
#include <QTimeLine>
#include <QWidget>

// A world map that pans sideways to the longitude of a time zone with a
// short animation; the picture repeats side by side so that it wraps.
// GUI thread only.
class KcTimeZoneMap : public QWidget
{
    Q_OBJECT
public:
    // Loads the map picture ":/Images/worldmap.png".
    explicit KcTimeZoneMap(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    int zone() const { return m_zone; }
    // Horizontal offset of the picture in pixels.
    int currentOffset() const { return m_currentOffset; }

    // Pans to zone zoneId, starting from where the picture stands now.
    void setZone(int zoneId);

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void animate(qreal value);

private:
    QPixmap m_picture;
    int m_zone = 0;
    int m_currentOffset = 0;
    int start = 0;
    int distance = 0;
    QTimeLine timeLine;
};

#endif // KCTIMEZONEMAP_H
