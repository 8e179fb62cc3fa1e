// The equalizer display edited with the mouse, its values and curve, and
// the visualization display with its chooser and its host queries.
#include "mouseevents.h"
#include "skinfixture.h"

#include "skins/keskinproperty.h"
#include "widgets/kcmenu.h"
#include "widgets/wequalizerdisplay.h"
#include "widgets/wvisualization.h"

#include <QAction>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// All channels are 30 or less, so the drawing tests can tell a green or red line from the ground
// with a threshold of 100.
const QColor Ground(20, 20, 30);

// 18 bands over -100..100, as the player sets it up.
void setUp(WEqualizerDisplay &display, KcSkinElement &element, const QSize &size)
{
    // The picture gives the display its size. At a height of 200 one pixel stands for one step of
    // the range -100..100, which keeps the expected values easy to work out.
    skinfixture::addFlat(element, 1, size, Ground);
    // Green ends up as the colour of the curve and red as that of the line, which is how the
    // drawing test tells them apart.
    element.setProperty(SkinPropertyColor, QColor(Qt::green));
    element.setProperty(SkinPropertyColorBackground, QColor(Qt::red));
    display.setSkinElement(&element);
    display.setBandCount(18);
    display.setMinimum(-100);
    display.setMaximum(100);
}
} // namespace

class TestWEqualizerDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two scales run in opposite directions. With 200 rows a band gets 100 - y, so y 50 gives
    // 50, while the line gets y - 100, so y 0 gives -100. Positions outside the widget, -5 and
    // 230, are held at the nearest end.
    void mouseEditsBandsAndTheLine_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("line");
        QTest::newRow("left at the top") << Qt::LeftButton << 0 << 100 << 0;
        QTest::newRow("left at the bottom") << Qt::LeftButton << 200 << -100 << 0;
        QTest::newRow("left in the middle") << Qt::LeftButton << 100 << 0 << 0;
        QTest::newRow("left above") << Qt::LeftButton << -5 << 100 << 0;
        QTest::newRow("left a quarter down") << Qt::LeftButton << 50 << 50 << 0;
        QTest::newRow("right at the top") << Qt::RightButton << 0 << 0 << -100;
        QTest::newRow("right at the bottom") << Qt::RightButton << 200 << 0 << 100;
        QTest::newRow("right below") << Qt::RightButton << 230 << 0 << 100;
    }
    void mouseEditsBandsAndTheLine()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, y);
        QFETCH(int, band);
        QFETCH(int, line);
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        QCOMPARE(display.bands(), QList<int>(18, 0));
        QSignalSpy values(&display, &WEqualizerDisplay::signalValueChanged);
        QSignalSpy lines(&display, &WEqualizerDisplay::signalLinePositionChanged);
        // x 40 lies nearest to band 4 (40 / 171 * 17 + 0.5 = 4.48).
        press(&display, QPoint(40, y), button);
        // The move repeats the point of the press, which shows how each signal treats an unchanged
        // value.
        sendMouse(&display, QEvent::MouseMove, QPoint(40, y), Qt::NoButton, button);
        release(&display, QPoint(40, y), button);
        QCOMPARE(display.bands().at(4), band);
        QCOMPARE(display.linePosition(), line);
        if (button == Qt::LeftButton) {
            // The band is reported twice although its value did not change in between; the line
            // below is reported once.
            QCOMPARE(values.size(), 2);
            // The arguments are the band's index and then its value.
            QCOMPARE(values.last(), QVariantList({4, band}));
            QCOMPARE(lines.size(), 0);
        } else {
            QCOMPARE(values.size(), 0);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.last().first().toInt(), line);
        }
    }

    void hoveringReportsTheBandUnderThePointer()
    {
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        display.slotSetValue(17, 70);
        QSignalSpy moved(&display, &WEqualizerDisplay::signalMouseMoved);
        QSignalSpy values(&display, &WEqualizerDisplay::signalValueChanged);
        // x 170 gives 170 / 171 * 17 + 0.5 = 17.4, so band 17. No button is held, so the band is
        // reported but not edited.
        hover(&display, QPoint(170, 30));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first(), QVariantList({17, 70}));
        QCOMPARE(display.hoveredIndex(), 17);
        QCOMPARE(values.size(), 0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&display, &leave);
        QCOMPARE(display.hoveredIndex(), -1);
        // x 180 lies beyond the width of 171 and belongs to no band, so no further report comes.
        hover(&display, QPoint(180, 30));
        QCOMPARE(moved.size(), 1);
    }

    void valuesStayInTheRange()
    {
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        QSignalSpy values(&display, &WEqualizerDisplay::signalValueChanged);
        display.slotSetValue(3, 500);
        QCOMPARE(display.bands().at(3), 100);
        // Valid indexes are 0 to 17. The expected warning has to be announced before the call, and
        // the test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "WEqualizerDisplay::slotSetValue: INDEX = 18");
        display.slotSetValue(18, 5);
        QCOMPARE(display.bands().size(), 18);
        display.setLinePosition(-300);
        QCOMPARE(display.linePosition(), -100);
        // Values set from code are not reported through this signal, so a listener that writes a
        // value back does not start a loop.
        QCOMPARE(values.size(), 0);

        // A minimum above the maximum is held at the maximum. The range shrinks to the single
        // value 20, and the bands, until now 0 or 100, are all pulled to it.
        display.setMaximum(20);
        display.setMinimum(50);
        QCOMPARE(display.minimum(), 20);
        QCOMPARE(display.bands(), QList<int>(18, 20));
        // A negative count is refused and the bands stay as they were.
        display.setBandCount(-1);
        QCOMPARE(display.bands().size(), 18);
    }

    void indexByXAtTheEdges()
    {
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        QCOMPARE(display.indexByX(0), 0);
        // x may equal the width: 17 + 0.5 is cut to 17, the last band. At x 0 the result is 0.5,
        // cut to 0.
        QCOMPARE(display.indexByX(171), 17);
        QTest::ignoreMessage(QtWarningMsg, "WEqualizerDisplay::indexByX: x out of range ! x = -1");
        QCOMPARE(display.indexByX(-1), -1);
        // No width: nothing to divide by.
        display.setFixedSize(0, 0);
        QCOMPARE(display.indexByX(0), -1);
        // A press where no band can be found must leave the values alone instead of using -1 as an
        // index.
        press(&display, QPoint(0, 0), Qt::LeftButton);
        QCOMPARE(display.bands(), QList<int>(18, 0));
    }

    void curvePointsSpreadTheSparePixels()
    {
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        display.slotSetValue(0, 100);
        display.slotSetValue(17, -100);
        // The value 100 lies at y 0, 0 at y 100 and -100 at y 200. Across, 171 pixels over 17
        // segments give 10 each, and the one left over goes to the last segment, so the curve ends
        // at 171 and not at 170.
        const QList<QPoint> points = display.curvePoints();
        QCOMPARE(points.size(), 18);
        QCOMPARE(points.first(), QPoint(0, 0));
        for (int i = 1; i < 17; ++i)
            QCOMPARE(points.at(i), QPoint(10 * i, 100));
        QCOMPARE(points.last(), QPoint(171, 200));

        // 19 px over 3 segments: 6 each, one spare pixel.
        display.setFixedSize(19, 200);
        // A new band count also sets the values back to 0: band 0 stood at 100, yet all four
        // points are expected at y 100.
        display.setBandCount(4);
        QCOMPARE(display.curvePoints(), QList<QPoint>({{0, 100}, {6, 100}, {12, 100}, {19, 100}}));
    }

    void curveAndLineAreDrawn()
    {
        KcSkinElement element;
        WEqualizerDisplay display;
        setUp(display, element, QSize(171, 200));
        // The line's scale starts at the top, so -100 puts it on row 0, well away from the curve.
        display.setLinePosition(-100);
        for (int i = 0; i < 18; ++i)
            display.slotSetValue(i, -50);
        // A value of -50 lies at y 150, on the border between rows 149 and 150. Either row may
        // carry more of the green, so the brighter one counts.
        const QImage image = display.grab().toImage();
        // Antialiased one-pixel lines half cover the rows at either side.
        QVERIFY(qMax(image.pixelColor(85, 149).green(), image.pixelColor(85, 150).green()) > 100);
        QVERIFY(image.pixelColor(85, 0).red() > 100);
        // Row 60 lies between the line and the curve, so the ground must show through untouched.
        QCOMPARE(image.pixelColor(85, 60), Ground);
    }

    void visualizationChooser()
    {
        KcSkinElement element;
        skinfixture::addFlat(element, 1, QSize(40, 20), Ground);
        WVisualization display;
        display.setSkinElement(&element);
        QSignalSpy selected(&display, &WVisualization::visualizationSelected);
        // An empty list leaves the menu without even the entry for switching off, and a click then
        // opens nothing.
        display.setVisualizationList({});
        QVERIFY(display.menu()->actions().isEmpty());
        release(&display, QPoint(5, 5), Qt::RightButton);
        QVERIFY(!display.menu()->isVisible());

        const QUuid id = QUuid::createUuid();
        display.setVisualizationList({{id, QStringLiteral("Bars")}});
        const QList<QAction *> actions = display.menu()->actions();
        // One visualization makes two entries, because the entry for switching off comes first. It
        // carries the null id as its data.
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.first()->text(), QStringLiteral("Disable visulalization"));
        QCOMPARE(actions.first()->data().toString(),
                 QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        QCOMPARE(actions.last()->text(), QStringLiteral("Bars"));
        release(&display, QPoint(5, 5), Qt::LeftButton);
        QVERIFY(display.menu()->isVisible());
        display.menu()->hide();

        QCOMPARE(display.grab().toImage().pixelColor(5, 5), Ground);
        actions.last()->trigger();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().value<QUuid>(), id);
        QVERIFY(display.isActive());
        // The frame has the size of the skin picture, 40 x 20, so it covers the sampled pixel.
        QImage frame(40, 20, QImage::Format_ARGB32);
        frame.fill(Qt::blue);
        display.setImage(frame);
        QCOMPARE(display.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
        actions.first()->trigger();
        QCOMPARE(selected.last().first().value<QUuid>(), QUuid());
        // Choosing the first entry sends the null id but leaves the display active. What changes
        // is the picture: the last frame must no longer show.
        QVERIFY(display.isActive());
        QVERIFY(display.grab().toImage().pixelColor(5, 5) != QColor(Qt::blue));
    }

    // The meaning of the argument depends on the code: 105 gives the position for 0 and the length
    // for 1. An unknown code or argument answers 0 rather than failing.
    void hostQueries_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("argument");
        QTest::addColumn<qlonglong>("answer");
        QTest::newRow("version") << 0 << 0 << 8256LL;
        QTest::newRow("paused") << 104 << 0 << 3LL;
        QTest::newRow("position") << 105 << 0 << 42LL;
        QTest::newRow("length") << 105 << 1 << 185LL;
        QTest::newRow("other time") << 105 << 2 << 0LL;
        QTest::newRow("124") << 124 << 0 << 1LL;
        QTest::newRow("125") << 125 << 7 << 1LL;
        QTest::newRow("rate") << 126 << 0 << 44100LL;
        QTest::newRow("126 with 1") << 126 << 1 << 0LL;
        QTest::newRow("channels") << 126 << 2 << 2LL;
        QTest::newRow("unknown") << 999 << 0 << 0LL;
    }
    void hostQueries()
    {
        QFETCH(int, code);
        QFETCH(int, argument);
        QFETCH(qlonglong, answer);
        KcVisualizationWidget host;
        host.setTrackPosition(42);
        // The length is answered in seconds: 3 * 60 + 5 = 185.
        host.setTrackLength(QTime(0, 3, 5));
        host.changeStateToPlayed();
        // Query 104 follows the latest state: 0 in a new host, 1 while playing and 3 once paused.
        host.changeStateToPaused();
        QCOMPARE(host.hostQuery(code, argument).toLongLong(), answer);
    }

    void hostQueryForTheNameGivesACopy()
    {
        KcVisualizationWidget host;
        QCOMPARE(host.hostQuery(104, 0).toLongLong(), 0LL);
        // Before any track name is set, the host answers with a default name.
        QCOMPARE(host.hostQuery(212, 0).toByteArray(), QByteArray("Kestrella"));
        host.changeStateToPlayed();
        QCOMPARE(host.hostQuery(104, 0).toLongLong(), 1LL);
        // The answer is kept across a change of the track name. It must own its bytes, or the old
        // name would change or vanish under whoever still holds it.
        const QByteArray name = host.hostQuery(212, 0).toByteArray();
        host.setTrackName(QStringLiteral("Another"));
        QCOMPARE(name, QByteArray("Kestrella"));
        QCOMPARE(host.hostQuery(212, 0).toByteArray(), QByteArray("Another"));
    }
};

// The generated main() creates the application object, which has to exist before any widget is
// built.
QTEST_MAIN(TestWEqualizerDisplay)
#include "tst_wequalizerdisplay.moc"
