/*
 * Checks how the time zone map pans its picture and how the selector box steers it. setZone()
 * chooses a target, and animate() moves the offset a given fraction of the way there, 1 being the
 * end. The zones come from a global table that initTestCase() fills.
 */
#include "common/dormant/kctimezone.h"
#include "common/dormant/kctimezonemap.h"
#include "common/dormant/kctimezoneselect.h"

#include <QComboBox>
#include <QTest>

class TestKcTimeZone : public QObject
{
    Q_OBJECT

private:
    static void animate(KcTimeZoneMap &map, qreal value)
    {
        QVERIFY(QMetaObject::invokeMethod(&map, "animate", Q_ARG(qreal, value)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QList<QPair<int, double>> zones = {{1, 0}, {2, 3}, {3, 5.5}, {4, -3.5}};
        for (const auto &[id, offset] : zones) {
            KcTimeZoneInfo info;
            info.offset = offset;
            timeZoneTable().insert(id, info);
        }
    }

    void target_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("target");
        QTest::newRow("UTC") << 1 << -861;
        // At this picture width one unit of zone offset is 40 pixels: -861 - 40 * 3 = -981.
        QTest::newRow("+3") << 2 << -981;
        QTest::newRow("+5.5") << 3 << -1081;
        QTest::newRow("-3.5") << 4 << -721;
        QTest::newRow("unknown") << 99 << -861;
    }

    void target()
    {
        QFETCH(int, zone);
        QFETCH(int, target);
        KcTimeZoneMap map;
        map.setPicture(QPixmap(1000, 500));
        map.setZone(zone);
        QCOMPARE(map.zone(), zone);
        animate(map, 1);
        QCOMPARE(map.currentOffset(), target);
        // Zone 99 is treated like offset 0, and looking it up must not add an entry to the table.
        QCOMPARE(timeZoneTable().size(), 4);
    }

    void secondZoneStartsWhereThePictureStands()
    {
        KcTimeZoneMap map;
        map.setPicture(QPixmap(1000, 500));
        map.setZone(1);
        animate(map, 0.5);
        // -861 * 0.5 = -430.5, cut towards zero.
        QCOMPARE(map.currentOffset(), -430);
        map.setZone(2);
        animate(map, 0);
        QCOMPARE(map.currentOffset(), -430);
        animate(map, 0.5);
        // From -430 to -981 there are -551 left; half of that gives -705.5, cut to -705.
        QCOMPARE(map.currentOffset(), int(-551 * 0.5 - 430));
        animate(map, 1);
        QCOMPARE(map.currentOffset(), -981);
    }

    void selectorPansToTheChosenZone()
    {
        KcTimeZoneSelect select;
        QVERIFY(!select.zoneMap()->picture().isNull());
        select.zoneMap()->setPicture(QPixmap(1000, 500));
        select.zonesBox()->addItem("UTC", 1);
        select.zonesBox()->addItem("+3", 2);
        select.zonesBox()->setCurrentIndex(1);
        QCOMPARE(select.zoneMap()->zone(), 2);
        // Clearing the box leaves no current item and so no zone id; the map must keep its last
        // zone.
        select.zonesBox()->clear();
        QCOMPARE(select.zoneMap()->zone(), 2);
    }
};

QTEST_MAIN(TestKcTimeZone)
#include "tst_kctimezone.moc"
