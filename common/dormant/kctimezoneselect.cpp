/*
 * Stacks the map over the combo box and passes the zone id stored in the chosen item on to the
 * map.
 */
#include "common/dormant/kctimezoneselect.h"

#include <QComboBox>
#include <QVBoxLayout>

KcTimeZoneSelect::KcTimeZoneSelect(QWidget *parent) : QWidget(parent), map(this), box(new QComboBox(this))
{
    // connectSlotsByName finds the box by this name, which the slot's own name contains.
    box->setObjectName("zonesBox");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(&map, 1);
    layout->addWidget(box);
    QMetaObject::connectSlotsByName(this);
}

void KcTimeZoneSelect::on_zonesBox_currentIndexChanged(int index)
{
    // A cleared box reports -1, which names no zone.
    if (index < 0)
        return;
    map.setZone(box->itemData(index, Qt::UserRole).toInt());
}
