// Status strips: frames cut at separator columns, digits, the decimal
// point, times with their sign and colons, and the playback clock.
#include "skinfixture.h"

#include "skins/keskinproperty.h"
#include "widgets/kcfloatstatus.h"
#include "widgets/wnumberstatus.h"
#include "widgets/wtimepanel.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{
// frameColour keeps green at 120 and blue at 60, so no frame pixel can equal this colour and be
// taken for a cut.
const QColor Separator(255, 0, 255);

// Red tells the frames apart: index 4 gives (70, 120, 60). It stays in range up to index 16, and
// the longest strip here has 13 frames, so a painted pixel names its frame.
QColor frameColour(int index)
{
    return QColor(10 + 15 * index, 120, 60);
}

// Frames of the given widths in their own colours, one separator column
// after each but the last; leading adds a separator column at the left.
QImage strip(const QList<int> &widths, int height = 8, bool leading = false)
{
    // Every width is counted with a separator behind it, and the image then drops the last one:
    // three widths of 6 give 3 * 7 - 1 = 20 px, or 21 with a leading column. The list must not be
    // empty, as the width would then fall below 1.
    int total = leading ? 1 : 0;
    for (int w : widths)
        total += w + 1;
    QImage image(total - 1, height, QImage::Format_ARGB32);
    image.fill(Separator);
    int x = leading ? 1 : 0;
    for (int i = 0; i < widths.size(); ++i) {
        for (int c = x; c < x + widths.at(i); ++c)
            for (int y = 0; y < height; ++y)
                image.setPixelColor(c, y, frameColour(i));
        x += widths.at(i) + 1;
    }
    return image;
}

// The parentheses pick the fill constructor; braces would make a list of the two numbers count and
// 6.
QList<int> digitWidths(int count)
{
    return QList<int>(count, 6);
}

// The element is complete before the widget receives it. Callers declare the element ahead of the
// widget, so it is destroyed after the widget that was given its address.
template <class Strip> void skin(Strip &status, KcSkinElement &element, const QImage &picture, int maximum)
{
    skinfixture::addPixmap(element, 1, picture);
    element.setProperty(SkinPropertyMaximum, maximum);
    element.setProperty(SkinPropertyColorSeparator, Separator);
    element.setProperty(SkinPropertyPosition, QPoint(3, 4));
    status.setSkinElement(&element);
}

// No press comes first, so the widget has to act on the release alone. sendEvent delivers before
// it returns and leaves ownership with the caller, which is why the event can live on the stack
// and callers can check the result at once.
void release(QWidget *widget, const QPoint &at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
} // namespace

class TestWStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesAreCutAtSeparatorColumns()
    {
        // 67 px: columns 6, 13, ... 62 are separators.
        QList<int> widths = digitWidths(9);
        widths << 4;
        const QImage picture = strip(widths);
        QCOMPARE(picture.width(), 67);
        KcSkinElement element;
        WStatus status;
        skin(status, element, picture, 3);
        QCOMPARE(status.frames().size(), 10);
        QCOMPARE(status.frames().first(), QRect(0, 0, 6, 8));
        // Each frame of 6 takes 7 columns with its separator, so frame 8 starts at 8 * 7 = 56 and
        // the narrower last one at 63.
        QCOMPARE(status.frames().at(8), QRect(56, 0, 6, 8));
        QCOMPARE(status.frames().last(), QRect(63, 0, 4, 8));
        // The width is the maximum times the first frame's width, 3 * 6 = 18; the number of frames
        // in the strip does not enter into it.
        QCOMPARE(status.size(), QSize(18, 8));
        QCOMPARE(status.pos(), QPoint(3, 4));

        KcSkinElement leadingElement;
        WStatus leading;
        skin(leading, leadingElement, strip(digitWidths(3), 8, true), 3);
        // A separator in column 0 cuts nothing off: the first frame runs from the left edge to the
        // separator in column 7 and so is 7 px wide, not 6.
        QCOMPARE(leading.frames().first(), QRect(0, 0, 7, 8));
        QCOMPARE(leading.frames().size(), 3);
    }

    void withoutSeparatorPropertyOpaqueBlackCuts()
    {
        // 13 columns are two frames of 6 around the black column 6. The element gets no separator
        // colour, so the widget has to fall back on black.
        QImage picture(13, 5, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 5; ++y)
            picture.setPixelColor(6, y, QColor(0, 0, 0));
        KcSkinElement element;
        skinfixture::addPixmap(element, 1, picture);
        element.setProperty(SkinPropertyMaximum, 2);
        WStatus status;
        status.setSkinElement(&element);
        QCOMPARE(status.frames().size(), 2);
    }

    void appendAndReplaceStayInsideTheStrip()
    {
        KcSkinElement element;
        WStatus status;
        skin(status, element, strip(digitWidths(3)), 2);
        // Frames 0 to 2 exist, so 3 is one past the end and -1 lies before the start; both are
        // refused and the list stays empty.
        status.appendElement(3);
        status.appendElement(-1);
        QVERIFY(status.elements().isEmpty());
        status.appendElement(1);
        status.appendElement(2);
        // Frame 0 exists, but the list already holds its maximum of two, so this append is dropped
        // and no earlier symbol is pushed out.
        status.appendElement(0);
        QCOMPARE(status.elements(), QList<int>({1, 2}));
        QVERIFY(!status.replaceElement(2, 0));
        QVERIFY(status.replaceElement(1, 0));
        // A state without a frame is kept but neither drawn nor measured.
        QVERIFY(status.replaceElement(0, -1));
        // The list is now {-1, 0}. Only the second entry has a width, so the rect is 6 px wide and
        // starts at 12 - 6 = 6.
        QCOMPARE(status.elementsRect(), QRect(6, 0, 6, 8));
        const QImage image = status.grab().toImage();
        QCOMPARE(image.pixelColor(8, 3), frameColour(0));
    }

    void paintingIsRightAligned()
    {
        KcSkinElement element;
        WNumberStatus status;
        skin(status, element, strip(digitWidths(10)), 5);
        status.slotSetNumber(42);
        QCOMPARE(status.size(), QSize(30, 8));
        const QImage image = status.grab().toImage();
        // Five cells of 6 px make 30. The two digits fill the right 12: the 4 covers columns 18 to
        // 23 and the 2 covers 24 to 29.
        QCOMPARE(image.pixelColor(29, 4), frameColour(2));
        QCOMPARE(image.pixelColor(20, 4), frameColour(4));
        // Column 5 lies in the empty part left of the digits, so it must match none of the ten
        // frame colours.
        for (int i = 0; i < 10; ++i)
            QVERIFY(image.pixelColor(5, 4) != frameColour(i));
        QCOMPARE(status.elementsRect(), QRect(18, 0, 12, 8));
    }

    // The first letter of the input picks the widget and setter: f passes a float to
    // KcFloatStatus, t passes it text, and a plain number goes to WNumberStatus. Expected values
    // are frame indexes, where 0 to 9 are the digits and 10 is the decimal point.
    void numbers_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("sample rate") << 10 << "44100" << QList<int>{4, 4, 1, 0, 0};
        // The minus sign has no symbol here, so only the digit remains.
        QTest::newRow("negative") << 10 << "-5" << QList<int>{5};
        // One decimal is kept: 0.04 becomes 0.0, and 3.456 in the next row becomes 3.5.
        QTest::newRow("float") << 11 << "f0.04" << QList<int>{0, 10, 0};
        QTest::newRow("float rounds") << 11 << "f3.456" << QList<int>{3, 10, 5};
        // Characters that are neither digit nor point, here the space and the unit, are left out.
        QTest::newRow("size text") << 11 << "t12.5 MB" << QList<int>{1, 2, 10, 5};
        // Ten frames end at index 9, so the point has no frame and is skipped while the digits
        // stay.
        QTest::newRow("point without frame") << 10 << "f1.5" << QList<int>{1, 5};
    }
    void numbers()
    {
        QFETCH(int, frames);
        QFETCH(QString, input);
        QFETCH(QList<int>, expected);
        KcSkinElement element;
        if (input.startsWith(QLatin1Char('f')) || input.startsWith(QLatin1Char('t'))) {
            KcFloatStatus status;
            skin(status, element, strip(digitWidths(frames)), 10);
            if (input.startsWith(QLatin1Char('f')))
                status.setValue(input.mid(1).toFloat());
            else
                status.setValue(input.mid(1));
            QCOMPARE(status.elements(), expected);
        } else {
            WNumberStatus status;
            skin(status, element, strip(digitWidths(frames)), 10);
            status.slotSetNumber(input.toInt());
            QCOMPARE(status.elements(), expected);
        }
    }

    // Frame 10 is the colon, 11 the minus sign and 12 the sign of a time that is not negative.
    // Mode 2 shows minutes and seconds, mode 1 adds hours, and each field has at least two digits.
    void times_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("75 s") << 2 << 9 << 75 << QList<int>{12, 0, 1, 10, 1, 5};
        QTest::newRow("-75 s") << 2 << 9 << -75 << QList<int>{11, 0, 1, 10, 1, 5};
        QTest::newRow("6001 s") << 2 << 9 << 6001 << QList<int>{12, 1, 0, 0, 10, 0, 1};
        // 6001 s is 100:01, seven symbols with the sign. With room for six, symbols are dropped
        // from the left, so the sign goes first.
        QTest::newRow("6001 s in six") << 2 << 6 << 6001 << QList<int>{1, 0, 0, 10, 0, 1};
        QTest::newRow("75 s in five") << 2 << 5 << 75 << QList<int>{0, 1, 10, 1, 5};
        QTest::newRow("hours") << 1 << 9 << 3725 << QList<int>{12, 0, 1, 10, 0, 2, 10, 0, 5};
        QTest::newRow("hours negative") << 1 << 9 << -3725 << QList<int>{11, 0, 1, 10, 0, 2, 10, 0, 5};
        // The cut counts symbols, not fields: the last six of the nine begin with the colon after
        // the hours.
        QTest::newRow("hours in six") << 1 << 6 << 3725 << QList<int>{10, 0, 2, 10, 0, 5};
        QTest::newRow("ten hours") << 1 << 9 << 36000 + 61 << QList<int>{12, 1, 0, 10, 0, 1, 10, 0, 1};
    }
    void times()
    {
        QFETCH(int, mode);
        QFETCH(int, maximum);
        QFETCH(int, seconds);
        QFETCH(QList<int>, expected);
        KcSkinElement element;
        KcTimeStatus status;
        skin(status, element, strip(digitWidths(13)), maximum);
        status.setMode(mode);
        status.showSeconds(seconds);
        QCOMPARE(status.elements(), expected);
    }

    void aStripWithTooFewFramesShowsWhatItHas()
    {
        KcSkinElement element;
        KcTimeStatus status;
        // Eleven frames end at the colon, index 10. The sign would need frame 12, so it is left
        // out although nine symbols would fit.
        skin(status, element, strip(digitWidths(11)), 9);
        status.showSeconds(75);
        QCOMPARE(status.elements(), QList<int>({0, 1, 10, 1, 5}));
    }

    void clockOnAThreeMinuteTrack()
    {
        KcSkinElement element;
        WTimePanel clock;
        skin(clock, element, strip(digitWidths(13)), 6);
        QSignalSpy clicked(&clock, &WTimePanel::signalClicked);
        // The test wires the click to the mode change itself; the spy counts the same signal.
        connect(&clock, &WTimePanel::signalClicked, &clock, &WTimePanel::slotChangeTimerMode);
        clock.slotSetEndTime(QTime(0, 3));
        // 200 s is past the end of the 180 s track, so the clock stops at 03:00.
        clock.slotSetCurrentTime(200);
        QCOMPARE(clock.elements(), QList<int>({12, 0, 3, 10, 0, 0}));

        // A release beside the symbols does nothing.
        clock.resize(clock.width() + 20, clock.height());
        // The widget is now 20 px wider than its six symbols, which stay at the right edge, so x =
        // 5 falls in the gap. The next release, 2 px from the right edge, hits the last symbol.
        release(&clock, QPoint(5, 4), Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
        release(&clock, QPoint(clock.width() - 2, 4), Qt::RightButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clock.timerMode(), int(WTimePanel::TimerMode::Remaining));
        // At the end nothing remains, and zero takes sign 12. At 90 s, 180 - 90 leaves 01:30,
        // shown with the minus of frame 11.
        QCOMPARE(clock.elements(), QList<int>({12, 0, 0, 10, 0, 0}));
        clock.slotSetCurrentTime(90);
        QCOMPARE(clock.elements(), QList<int>({11, 0, 1, 10, 3, 0}));

        // A new length resets the count and keeps the remaining-time mode.
        clock.slotSetEndTime(QTime(0, 1));
        QCOMPARE(clock.elements(), QList<int>({11, 0, 1, 10, 0, 0}));
        // A null time means no known length, so there is nothing to count down from: the mode
        // falls back to elapsed and a further change is refused.
        clock.slotSetEndTime(QTime());
        QCOMPARE(clock.timerMode(), int(WTimePanel::TimerMode::Elapsed));
        clock.slotChangeTimerMode();
        QCOMPARE(clock.timerMode(), int(WTimePanel::TimerMode::Elapsed));
    }

    // The clock is told the time on every tick: the same time again
    // repaints nothing, a new second repaints it.
    void theSameTimeRepaintsNothing()
    {
        KcSkinElement element;
        QWidget window;
        auto *clock = new WTimePanel(&window);
        skin(*clock, element, strip(digitWidths(13)), 6);
        clock->slotSetCurrentTime(42);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Paints from showing the window must be handled before the filter goes in, or they would
        // be counted.
        QCoreApplication::processEvents();
        struct Counter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Adds 1 for a paint and 0 for any other event; returning false lets the event go
                // on to the clock.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        clock->installEventFilter(&counter);
        for (int tick = 0; tick < 5; ++tick) {
            clock->slotSetCurrentTime(42);
            // Events run after every tick because Qt merges pending updates; a single run after
            // the loop could show no more than one paint.
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 0);
        clock->slotSetCurrentTime(43);
        QTRY_COMPARE(counter.paints, 1);
        QCOMPARE(clock->elements(), QList<int>({12, 0, 0, 10, 4, 3}));
    }

    void sleepTimerStartsInHours()
    {
        KcSkinElement element;
        WTimePanel panel;
        skin(panel, element, strip(digitWidths(13)), 9);
        panel.setMode(int(KcTimeStatus::TimeMode::WithHours));
        // Midnight is a valid time, unlike QTime(), so all nine symbols appear with zeros.
        panel.slotSetCurrentTime(QTime(0, 0));
        QCOMPARE(panel.elements(), QList<int>({12, 0, 0, 10, 0, 0, 10, 0, 0}));
    }

    void withoutPictureTheStripIsOnlyMoved()
    {
        KcSkinElement element;
        element.setProperty(SkinPropertyMaximum, 3);
        element.setProperty(SkinPropertyPosition, QPoint(7, 9));
        WNumberStatus status;
        status.resize(11, 11);
        status.setSkinElement(&element);
        status.slotSetNumber(5);
        QVERIFY(status.elements().isEmpty());
        // The position is applied, but with no frame to measure the 11 x 11 size stays as it was.
        QCOMPARE(status.geometry(), QRect(7, 9, 11, 11));
        // Nothing is compared here; painting without a picture just has to get through.
        status.grab();
    }
};

QTEST_MAIN(TestWStatus)
#include "tst_wstatus.moc"
