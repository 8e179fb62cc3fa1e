#ifndef KCTIMEZONESELECT_H
#define KCTIMEZONESELECT_H

#include "common/dormant/kctimezonemap.h"

#include <QWidget>

class QComboBox;

// A time-zone map with a combo box of zones "zonesBox", each item carrying
// its zone id as Qt::UserRole data; choosing an item pans the map. GUI
// thread only.
class KcTimeZoneSelect : public QWidget
{
    Q_OBJECT
public:
    explicit KcTimeZoneSelect(QWidget *parent = nullptr);

    KcTimeZoneMap *zoneMap() { return &map; }
    QComboBox *zonesBox() const { return box; }

private Q_SLOTS:
    void on_zonesBox_currentIndexChanged(int index);

private:
    KcTimeZoneMap map;
    QComboBox *box;
};

#endif // KCTIMEZONESELECT_H
