// Snapping, docking touch, keeping a group on the screens, the docked group
// of touching windows, re-stacking a group for new window sizes and border
// rules of the skinned windows.
#include "widgets/kcwindowsnap.h"

#include <QTest>

// Checks the KcWindowSnap functions on plain rectangles, with no window created. Most tests are
// table driven: a function ending in _data() fills the rows, and Qt Test then runs its partner
// once for each row, which fetches the columns by name and compares the result with the expected
// one. The rectangles follow QRect's rule that right is left + width - 1, so two windows touch
// when one starts on the pixel after the other's last.
class TestKcWindowSnap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenSnap_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("snapped");
        // The snap distance is 5 px inclusive: this row moves to the edge, the next one, at 6 px,
        // stays where it is.
        QTest::newRow("5 px from the left") << QRect(5, 300, 300, 100) << QPoint(0, 300) << true;
        QTest::newRow("6 px from the left") << QRect(6, 300, 300, 100) << QPoint(6, 300) << false;
        // A window slightly past the edge is pulled back too, so the distance counts in both
        // directions.
        QTest::newRow("left of the edge") << QRect(-4, 300, 300, 100) << QPoint(0, 300) << true;
        // The area starts at y 20, not 0, so a top at 25 is 5 px away and goes to 20.
        QTest::newRow("near the top") << QRect(400, 25, 300, 100) << QPoint(400, 20) << true;
        // Left is 977, so the last column is 1276, 3 px short of the area's 1279; snapping moves
        // the left to 980.
        QTest::newRow("right edge") << QRect(1276 - 300 + 1, 300, 300, 100) << QPoint(1279 - 300 + 1, 300)
                                    << true;
        // Both axes snap in one call: the right column goes from 1276 to 1279 and the bottom row
        // from 995 to 999.
        QTest::newRow("bottom-right corner")
            << QRect(980 - 3, 1000 - 100 - 4, 300, 100) << QPoint(980, 1000 - 100) << true;
    }
    void screenSnap()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, expected);
        QFETCH(bool, snapped);
        const QRect area(0, 20, 1280, 980);
        // Starts as the opposite of the expected answer, so the test fails if toScreen leaves the
        // flag unwritten in either case.
        bool any = !snapped;
        QCOMPARE(KcWindowSnap::toScreen(window, area, &any).topLeft(), expected);
        QCOMPARE(any, snapped);
    }

    void windowSnapAndTouch_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("snapped");
        QTest::addColumn<bool>("touches");
        // Covers x 100 to 399 and y 100 to 231, so a window directly below starts at y 232 and one
        // directly to the right at x 400.
        const QRect b(100, 100, 300, 132);
        QTest::newRow("exactly below") << QRect(100, 232, 300, 300) << QPoint(100, 232) << true;
        QTest::newRow("1 px gap below") << QRect(100, 233, 300, 300) << QPoint(100, 232) << false;
        QTest::newRow("1 px overlap below") << QRect(100, 231, 300, 300) << QPoint(100, 232) << false;
        // The window's last row is 94, which leaves rows 95 to 99 free. Closing the gap moves the
        // top from -205 to -200; x stays, as 150 is 50 px from the other left edge.
        QTest::newRow("5 px gap above") << QRect(150, 100 - 300 - 5, 300, 300) << QPoint(150, -200) << false;
        QTest::newRow("6 px gap below stays") << QRect(100, 238, 300, 300) << QPoint(100, 238) << false;
        QTest::newRow("3 px gap right") << QRect(403, 120, 200, 100) << QPoint(400, 120) << false;
        QTest::newRow("exactly left") << QRect(-100, 150, 200, 50) << QPoint(-100, 150) << true;
        // Once the window snaps below, its left edge is lined up as well: y goes from 235 to 232
        // and x from 103 to 100.
        QTest::newRow("below, 3 px off the left edge")
            << QRect(103, 235, 300, 300) << QPoint(100, 232) << false;
        // The left edges are 7 px apart, too far to line up, but the right column 403 is within
        // reach of 399, so x goes from 93 to 89. It touches even before that move, as y is already
        // 232.
        QTest::newRow("below, 5 px off the right edge") << QRect(93, 232, 311, 30) << QPoint(89, 232) << true;
        QTest::newRow("right, 4 px off the top edge")
            << QRect(404, 104, 200, 100) << QPoint(400, 100) << false;
        // Side by side already, so it touches; the tops are 6 px apart and are therefore not lined
        // up.
        QTest::newRow("right, 6 px off the top stays")
            << QRect(400, 106, 200, 100) << QPoint(400, 106) << true;
        // The rectangles meet at a corner only. Touching needs a shared stretch of edge, so this
        // counts as apart and nothing moves.
        QTest::newRow("below, no common column") << QRect(400, 232, 50, 50) << QPoint(400, 232) << false;
    }
    void windowSnapAndTouch()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, snapped);
        QFETCH(bool, touches);
        // Must stay equal to the rectangle in windowSnapAndTouch_data(), from which the expected
        // positions are worked out.
        const QRect b(100, 100, 300, 132);
        QCOMPARE(KcWindowSnap::toWindow(window, b).topLeft(), snapped);
        QCOMPARE(KcWindowSnap::touches(window, b), touches);
        // A snap must end in contact: whenever the row expects a move, the moved window has to
        // touch the other one.
        QVERIFY(KcWindowSnap::touches(KcWindowSnap::toWindow(window, b), b) || snapped == window.topLeft());
    }

    void shiftInside_data()
    {
        QTest::addColumn<QRect>("group");
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("inside") << QRect(100, 100, 300, 500) << QPoint(0, 0);
        // The group ends at 1190 + 275 = 1465 and 870 + 500 = 1370, while the area ends at 1280
        // and 1000, hence -185 and -370.
        QTest::newRow("past the bottom-right corner") << QRect(1190, 870, 275, 500) << QPoint(-185, -370);
        QTest::newRow("past the top-left corner") << QRect(-40, 10, 275, 500) << QPoint(40, 10);
        // A group of 1200 rows cannot fit into 980, so its top is what gets aligned: from -30 to
        // 20 is a shift of 50.
        QTest::newRow("taller than the area") << QRect(100, -30, 275, 1200) << QPoint(0, 50);
    }
    void shiftInside()
    {
        QFETCH(QRect, group);
        QFETCH(QPoint, shift);
        QCOMPARE(KcWindowSnap::shiftInside(group, QRect(0, 20, 1280, 980)), shift);
    }

    // Two screens side by side, the right one taller: a group may stand
    // partly on each where both reach, never where neither does.
    void shiftInsideScreens_data()
    {
        QTest::addColumn<QRect>("group");
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("on the second screen") << QRect(1700, 100, 275, 500) << QPoint(0, 0);
        QTest::newRow("partly on each") << QRect(1150, 100, 275, 500) << QPoint(0, 0);
        QTest::newRow("low on the taller screen") << QRect(1700, 570, 275, 500) << QPoint(0, 0);
        // The bottom is at 1070, 46 px below the shorter screen's 1024. Going up by 46 is shorter
        // than going right by 130 to stand wholly on the taller screen.
        QTest::newRow("partly on each, below the shorter one")
            << QRect(1150, 570, 275, 500) << QPoint(0, -46);
        // Here the way right is the shorter one: 20 px to x 1280 against 46 px up.
        QTest::newRow("mostly on the taller screen, below the shorter one")
            << QRect(1260, 570, 275, 500) << QPoint(20, 0);
        QTest::newRow("past the right screen's edge") << QRect(3000, 100, 275, 500) << QPoint(-75, 0);
        QTest::newRow("a screen that is gone") << QRect(-2000, 100, 275, 500) << QPoint(2000, 0);
        // Higher than both screens, so the top is aligned with y 0 and the bottom stays outside.
        QTest::newRow("taller than every screen") << QRect(1700, -30, 275, 1200) << QPoint(0, 30);
    }
    void shiftInsideScreens()
    {
        QFETCH(QRect, group);
        QFETCH(QPoint, shift);
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        QCOMPARE(KcWindowSnap::shiftInside(group, screens), shift);
        // With no screen to fit into, the group must stay where it is.
        QCOMPARE(KcWindowSnap::shiftInside(group, QList<QRect>()), QPoint(0, 0));
    }

    void screenHoldingMost()
    {
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        // Columns 1100 to 1399 put 180 px on the first screen and 120 on the second; from 1200 it
        // is 80 against 220.
        QCOMPARE(KcWindowSnap::mostOf(QRect(1100, 0, 300, 100), screens), screens.at(0));
        QCOMPARE(KcWindowSnap::mostOf(QRect(1200, 0, 300, 100), screens), screens.at(1));
        // Without any overlap the first screen is the answer, and an empty list gives a null
        // rectangle.
        QCOMPARE(KcWindowSnap::mostOf(QRect(5000, 0, 300, 100), screens), screens.at(0));
        QCOMPARE(KcWindowSnap::mostOf(QRect(0, 0, 300, 100), {}), QRect());
    }

    // The windows touching the first, directly or through one another.
    void joined_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QList<bool>>("held");
        const QRect player(500, 300, 275, 116);
        QTest::newRow("a column") << QList<QRect>{player, QRect(500, 416, 275, 116),
                                                  QRect(500, 532, 275, 300)}
                                  << QList<bool>{true, true, true};
        // The window at index 1 touches the player only through index 2, so one pass in list order
        // would miss it. The result must not depend on the order of the list.
        QTest::newRow("the last touches only the middle one, listed first")
            << QList<QRect>{player, QRect(500, 532, 275, 300), QRect(500, 416, 275, 116)}
            << QList<bool>{true, true, true};
        QTest::newRow("a gap of 1 px")
            << QList<QRect>{player, QRect(500, 417, 275, 116)} << QList<bool>{true, false};
        QTest::newRow("one apart") << QList<QRect>{player, QRect(900, 50, 275, 116),
                                                   QRect(775, 300, 275, 116)}
                                   << QList<bool>{true, false, true};
    }
    void joined()
    {
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<bool>, held);
        // The flags run parallel to the input list, and the first window counts as held by itself.
        QCOMPARE(KcWindowSnap::joined(rects), held);
    }

    // A player with the equalizer docked under it and the playlist under
    // the equalizer, re-stacked for a skin of other sizes.
    void restacked_data()
    {
        QTest::addColumn<QList<QRect>>("before");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<QRect>>("after");
        const QList<QRect> column{QRect(500, 300, 275, 116), QRect(500, 416, 275, 116),
                                  QRect(500, 532, 275, 300)};
        QTest::newRow("same sizes") << column << QList<QSize>{{275, 116}, {275, 116}, {275, 300}} << column;
        // The first window keeps its position and the others follow the new bottoms: 300 + 146 =
        // 446, then 446 + 190 = 636.
        QTest::newRow("larger player and equalizer")
            << column << QList<QSize>{{420, 146}, {430, 190}, {275, 300}}
            << QList<QRect>{QRect(500, 300, 420, 146), QRect(500, 446, 430, 190), QRect(500, 636, 275, 300)};
        QTest::newRow("smaller player")
            << column << QList<QSize>{{200, 90}, {275, 116}, {275, 300}}
            << QList<QRect>{QRect(500, 300, 200, 90), QRect(500, 390, 275, 116), QRect(500, 506, 275, 300)};
        // Each window follows the one it was docked to: the equalizer goes to x 500 + 420 = 920,
        // the playlist to y 300 + 146 = 446, the player's new bottom.
        QTest::newRow("equalizer right of the player, playlist under both")
            << QList<QRect>{QRect(500, 300, 275, 116), QRect(775, 300, 275, 116), QRect(500, 416, 275, 300)}
            << QList<QSize>{{420, 146}, {300, 120}, {275, 300}}
            << QList<QRect>{QRect(500, 300, 420, 146), QRect(920, 300, 300, 120), QRect(500, 446, 275, 300)};
        // Position is kept for a window outside the docked group, but the new size still applies.
        QTest::newRow("a window apart keeps its place")
            << QList<QRect>{QRect(500, 300, 275, 116), QRect(900, 50, 275, 116)}
            << QList<QSize>{{420, 146}, {430, 190}}
            << QList<QRect>{QRect(500, 300, 420, 146), QRect(900, 50, 430, 190)};
    }
    void restacked()
    {
        QFETCH(QList<QRect>, before);
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<QRect>, after);
        QCOMPARE(KcWindowSnap::restacked(before, sizes), after);
    }

    void borders_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("united");
        QTest::addColumn<bool>("bottomOnly");
        QTest::addColumn<int>("edges");
        using namespace KcWindowSnap;
        // On the left, columns 0 to 5 are border, 6 px; on the right, columns 295 to 299, 5 px.
        // The rows on either side of each limit pin this difference.
        QTest::newRow("left 6 px") << QPoint(5, 50) << false << false << int(Left);
        QTest::newRow("inside left") << QPoint(6, 50) << false << false << 0;
        QTest::newRow("right 5 px") << QPoint(295, 50) << false << false << int(Right);
        QTest::newRow("inside right") << QPoint(294, 50) << false << false << 0;
        // Corners report both edges, combined as bit flags.
        QTest::newRow("top-left") << QPoint(0, 0) << false << false << int(Left | Top);
        QTest::newRow("bottom-right") << QPoint(299, 299) << false << false << int(Right | Bottom);
        QTest::newRow("united: none") << QPoint(0, 0) << true << false << 0;
        // The left column gives no Left here: with both flags set, the bottom edge alone can be
        // grabbed.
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

// Runs without a GUI application, which is enough for rectangles; a test that creates a widget
// here would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestKcWindowSnap)
#include "tst_kcwindowsnap.moc"
