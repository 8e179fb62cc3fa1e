// Snapping, docking touch and border rules of the skinned windows.
#include "widgets/kcwindowsnap.h"

#include <QTest>

class TestKcWindowSnap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenSnap_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("snapped");
        QTest::newRow("5 px from the left") << QRect(5, 300, 300, 100) << QPoint(0, 300) << true;
        QTest::newRow("6 px from the left") << QRect(6, 300, 300, 100) << QPoint(6, 300) << false;
        QTest::newRow("left of the edge") << QRect(-4, 300, 300, 100) << QPoint(0, 300) << true;
        QTest::newRow("near the top") << QRect(400, 25, 300, 100) << QPoint(400, 20) << true;
        QTest::newRow("right edge") << QRect(1276 - 300 + 1, 300, 300, 100) << QPoint(1279 - 300 + 1, 300)
                                    << true;
        QTest::newRow("bottom-right corner")
            << QRect(980 - 3, 1000 - 100 - 4, 300, 100) << QPoint(980, 1000 - 100) << true;
    }
    void screenSnap()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, expected);
        QFETCH(bool, snapped);
        const QRect area(0, 20, 1280, 980);
        bool any = !snapped;
        QCOMPARE(KcWindowSnap::toScreen(window, area, &any).topLeft(), expected);
        QCOMPARE(any, snapped);
    }

    void windowSnapAndTouch_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("snapped");
        QTest::addColumn<bool>("touches");
        const QRect b(100, 100, 300, 132);
        QTest::newRow("exactly below") << QRect(100, 232, 300, 300) << QPoint(100, 232) << true;
        QTest::newRow("1 px gap below") << QRect(100, 233, 300, 300) << QPoint(100, 232) << false;
        QTest::newRow("1 px overlap below") << QRect(100, 231, 300, 300) << QPoint(100, 232) << false;
        QTest::newRow("5 px gap above") << QRect(150, 100 - 300 - 5, 300, 300) << QPoint(150, -200) << false;
        QTest::newRow("6 px gap below stays") << QRect(100, 238, 300, 300) << QPoint(100, 238) << false;
        QTest::newRow("3 px gap right") << QRect(403, 120, 200, 100) << QPoint(400, 120) << false;
        QTest::newRow("exactly left") << QRect(-100, 150, 200, 50) << QPoint(-100, 150) << true;
        QTest::newRow("below, 3 px off the left edge")
            << QRect(103, 235, 300, 300) << QPoint(100, 232) << false;
        QTest::newRow("below, 5 px off the right edge") << QRect(93, 232, 311, 30) << QPoint(89, 232) << true;
        QTest::newRow("right, 4 px off the top edge")
            << QRect(404, 104, 200, 100) << QPoint(400, 100) << false;
        QTest::newRow("right, 6 px off the top stays")
            << QRect(400, 106, 200, 100) << QPoint(400, 106) << true;
        QTest::newRow("below, no common column") << QRect(400, 232, 50, 50) << QPoint(400, 232) << false;
    }
    void windowSnapAndTouch()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, snapped);
        QFETCH(bool, touches);
        const QRect b(100, 100, 300, 132);
        QCOMPARE(KcWindowSnap::toWindow(window, b).topLeft(), snapped);
        QCOMPARE(KcWindowSnap::touches(window, b), touches);
        QVERIFY(KcWindowSnap::touches(KcWindowSnap::toWindow(window, b), b) || snapped == window.topLeft());
    }

    void borders_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("united");
        QTest::addColumn<bool>("bottomOnly");
        QTest::addColumn<int>("edges");
        using namespace KcWindowSnap;
        QTest::newRow("left 6 px") << QPoint(5, 50) << false << false << int(Left);
        QTest::newRow("inside left") << QPoint(6, 50) << false << false << 0;
        QTest::newRow("right 5 px") << QPoint(295, 50) << false << false << int(Right);
        QTest::newRow("inside right") << QPoint(294, 50) << false << false << 0;
        QTest::newRow("top-left") << QPoint(0, 0) << false << false << int(Left | Top);
        QTest::newRow("bottom-right") << QPoint(299, 299) << false << false << int(Right | Bottom);
        QTest::newRow("united: none") << QPoint(0, 0) << true << false << 0;
        QTest::newRow("united playlist: bottom") << QPoint(0, 299) << true << true << int(Bottom);
        QTest::newRow("united playlist: not left") << QPoint(0, 150) << true << true << 0;
    }
    void borders()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, united);
        QFETCH(bool, bottomOnly);
        QFETCH(int, edges);
        QCOMPARE(KcWindowSnap::borderAt(point, QSize(300, 300), united, bottomOnly), edges);
    }
};

QTEST_GUILESS_MAIN(TestKcWindowSnap)
#include "tst_kcwindowsnap.moc"
