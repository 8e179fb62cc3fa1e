// The skinned slider: where its thumb sits for a value, what a press, a
// drag, a step and the wheel do to the value and which signals they send,
// and what it draws from the probe skin's flat frames.
#include "mouseevents.h"
#include "probeelements.h"
#include "skinfixture.h"
#include "widgets/wextslider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace
{
// One colour for each of the thumb's four frames, so a pixel read from the thumb tells which frame
// was drawn.
const QList<QColor> ThumbColours{Qt::red, Qt::green, Qt::blue, Qt::yellow};

// A slider whose track is length long and whose thumb is 10 x 10, so that
// over a range of length - 10 each pixel is one value.
void makeElement(KcSkinElement &element, int length, Qt::Orientation axis)
{
    const bool horizontal = axis == Qt::Horizontal;
    // The track is 4 px thick against the thumb's 10, so the thumb decides the slider's thickness:
    // a length of 110 gives a widget of 110 x 10.
    const QSize track = horizontal ? QSize(length, 4) : QSize(4, length);
    skinfixture::addFlat(element, 1, track, Qt::darkGray);
    skinfixture::addFlat(element, 2, track, Qt::cyan);
    QImage strip(QSize(4 * 10, 10), QImage::Format_ARGB32);
    // The four frames lie side by side: frame n fills x from n * 10 to n * 10 + 9, so frame 2
    // covers 20 to 29.
    for (int n = 0; n < 4; ++n)
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                strip.setPixelColor(n * 10 + x, y, ThumbColours[n]);
    skinfixture::addPixmap(element, 3, strip);
    // Property 5 carries the axis, 1 for horizontal and 2 for vertical; thumbPlacement reads it
    // back through sliderOrientation.
    element.setProperty(5, horizontal ? 1 : 2);
}

// The rotation is passed as the angle delta, with no pixel delta. The result tells whether the
// slider accepted the event, which is how the wheel test finds out that horizontal rotation is
// left alone.
bool wheel(QWidget *widget, const QPoint &angle)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace

// Most tests build a slider over flat pictures sized so that one pixel is one value, feed it
// events directly and compare its value and the recorded signals. A skin element is declared
// before the slider that uses it, so it outlives that slider.
class TestWSlider : public QObject
{
    Q_OBJECT

    // The names of the signals a slider sent, in order.
    QStringList sent;

    // Call this once the slider is set up, since signals sent earlier are not recorded. The calls
    // are direct, so the list keeps the order of emission. A second call on the same slider would
    // connect everything again and enter each signal twice.
    void listen(WSlider &slider)
    {
        sent.clear();
        connect(&slider, &WSlider::signalValueChanged, this,
                [this](int v) { sent << QStringLiteral("changed %1").arg(v); });
        connect(&slider, &WSlider::signalSliderWheeled, this,
                [this](int v) { sent << QStringLiteral("wheeled %1").arg(v); });
        connect(&slider, &WSlider::signalSliderMoved, this,
                [this](int v) { sent << QStringLiteral("moved %1").arg(v); });
        connect(&slider, &WSlider::signalSliderPressed, this, [this] { sent << QStringLiteral("pressed"); });
        connect(&slider, &WSlider::signalSliderReleased, this,
                [this] { sent << QStringLiteral("released"); });
    }

private Q_SLOTS:
    // Travel is 110 - 10 = 100 px for 100 values. A horizontal thumb starts at x = value; a
    // vertical one counts from the bottom, so value 30 starts at y = 100 - 30 = 70.
    void thumbPlacement_data()
    {
        QTest::addColumn<Qt::Orientation>("axis");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("start");
        QTest::newRow("horizontal minimum at the left") << Qt::Horizontal << 0 << 0;
        QTest::newRow("horizontal middle") << Qt::Horizontal << 50 << 50;
        QTest::newRow("horizontal maximum at the right") << Qt::Horizontal << 100 << 100;
        QTest::newRow("vertical maximum at the top") << Qt::Vertical << 100 << 0;
        QTest::newRow("vertical 30") << Qt::Vertical << 30 << 70;
        QTest::newRow("vertical minimum at the bottom") << Qt::Vertical << 0 << 100;
    }
    void thumbPlacement()
    {
        QFETCH(Qt::Orientation, axis);
        QFETCH(int, value);
        QFETCH(int, start);
        KcSkinElement element;
        makeElement(element, 110, axis);
        WSlider slider;
        slider.setSkinElement(&element);
        QCOMPARE(slider.sliderOrientation(), axis);
        QCOMPARE(slider.size(), axis == Qt::Horizontal ? QSize(110, 10) : QSize(10, 110));
        // A slider without a range has no thumb, so the rectangle is empty until the limits are
        // set.
        QVERIFY(slider.thumbRect().isEmpty());
        slider.setMinimum(0);
        slider.setMaximum(100);
        slider.setValue(value);
        const QRect thumb = slider.thumbRect();
        QCOMPARE(thumb.size(), QSize(10, 10));
        QCOMPARE(axis == Qt::Horizontal ? thumb.x() : thumb.y(), start);
        QCOMPARE(axis == Qt::Horizontal ? thumb.y() : thumb.x(), 0);
    }

    // With value 20 the thumb covers x from 20 to 29. A press at 27 hits it and leaves the value
    // alone; a press at 33 misses it and centres the thumb there, giving 33 - 5 = 28.
    void pressOnTrackJumpsPressOnThumbHolds()
    {
        KcSkinElement element;
        makeElement(element, 110, Qt::Horizontal);
        WSlider slider;
        slider.setSkinElement(&element);
        slider.setMinimum(0);
        slider.setMaximum(100);
        slider.setValue(20);
        listen(slider);
        press(&slider, QPoint(27, 5));
        QCOMPARE(slider.value(), 20);
        QCOMPARE(sent, QStringList{QStringLiteral("pressed")});
        release(&slider, QPoint(27, 5));
        // Drops the first press and release, so that the next comparison sees only the signals of
        // the jump.
        sent.clear();
        // Half a thumb and three from the centre at 25.
        press(&slider, QPoint(33, 5));
        QCOMPARE(slider.value(), 28);
        // On a jump the new value is announced before the press, so a receiver of the pressed
        // signal can already read the new value.
        QCOMPARE(sent, (QStringList{"changed 28", "moved 28", "pressed"}));
        QVERIFY(slider.isPressed());
        release(&slider, QPoint(33, 5));
        QVERIFY(!slider.isPressed());
        QCOMPARE(sent.last(), QStringLiteral("released"));
    }

    // A value snaps when its distance from the centre is strictly less than the tolerance: with 5,
    // a distance of 4 goes to the centre and 5 stays. A tolerance of 1 therefore moves no whole
    // value, and 0 turns snapping off.
    void dragSnaps_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("expected");
        QTest::newRow("balance 4 snaps") << -100 << 100 << 0 << 5 << 4 << 0;
        QTest::newRow("balance 5 stays") << -100 << 100 << 0 << 5 << 5 << 5;
        QTest::newRow("balance -4 snaps") << -100 << 100 << 0 << 5 << -4 << 0;
        QTest::newRow("band 6 stays") << -100 << 100 << 0 << 6 << 6 << 6;
        QTest::newRow("band 5 snaps") << -100 << 100 << 0 << 6 << 5 << 0;
        QTest::newRow("speed 104 snaps") << 50 << 150 << 100 << 5 << 104 << 100;
        QTest::newRow("tempo 95 stays") << 60 << 150 << 100 << 5 << 95 << 95;
        QTest::newRow("pitch 1 stays") << -100 << 100 << 0 << 1 << 1 << 1;
        QTest::newRow("no snap") << 0 << 100 << 0 << 0 << 1 << 1;
    }
    void dragSnaps()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, centre);
        QFETCH(int, tolerance);
        QFETCH(int, pointer);
        QFETCH(int, expected);
        KcSkinElement element;
        // The extra 10 px are the thumb's own length, which leaves one pixel of travel for each
        // value. For 50 to 150 the track is 110 px long.
        makeElement(element, maximum - minimum + 10, Qt::Horizontal);
        WSlider slider;
        slider.setSkinElement(&element);
        slider.setMinimum(minimum);
        slider.setMaximum(maximum);
        slider.setSnap(centre, tolerance);
        slider.setValue(minimum);
        listen(slider);
        // At the minimum the thumb covers x from 0 to 9, so this press takes it by its middle: the
        // value does not jump and only the pressed signal is sent.
        press(&slider, QPoint(5, 5));
        // For the row with 104 on 50 to 150 the pointer goes to 5 + 104 - 50 = 59. The thumb then
        // starts at 54, which means value 104, and that snaps to 100.
        drag(&slider, QPoint(5 + pointer - minimum, 5));
        QCOMPARE(slider.value(), expected);
        // A drag reports the value after snapping, in a single moved signal, with no changed
        // signal beside it.
        QCOMPARE(sent, (QStringList{"pressed", QStringLiteral("moved %1").arg(expected)}));
    }

    // A step is the range times the coefficient: 100 * 0.05 = 5, and 200 * 0.05 = 10 for the
    // balance. A range of 3 would give 0.15, so the step is raised to 1. The result stops at the
    // limits, as 98 + 5 does at 100.
    void steps_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");
        QTest::newRow("volume up by 5") << 0 << 100 << 0.05 << 50 << 1 << 55;
        QTest::newRow("98 up stops at 100") << 0 << 100 << 0.05 << 98 << 1 << 100;
        QTest::newRow("3 down stops at 0") << 0 << 100 << 0.05 << 3 << -1 << 0;
        QTest::newRow("balance down by 10") << -100 << 100 << 0.05 << 0 << -1 << -10;
        QTest::newRow("range of 3 steps by 1") << 0 << 3 << 0.05 << 1 << 1 << 2;
        QTest::newRow("coefficient 0.1") << 0 << 100 << 0.1 << 50 << -1 << 40;
    }
    void steps()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(double, coefficient);
        QFETCH(int, start);
        QFETCH(int, direction);
        QFETCH(int, expected);
        // No skin element is set here: stepping needs only the limits and the coefficient.
        WSlider slider;
        slider.setMinimum(minimum);
        slider.setMaximum(maximum);
        slider.setValue(start);
        slider.setChangeCoef(coefficient);
        listen(slider);
        direction > 0 ? slider.slotIncValue() : slider.slotDecValue();
        QCOMPARE(slider.value(), expected);
        // Both signals carry the value after it has been held to the limits, the changed signal
        // first.
        QCOMPARE(sent, (QStringList{QStringLiteral("changed %1").arg(expected),
                                    QStringLiteral("wheeled %1").arg(expected)}));
    }

    // While the thumb is held the user's value wins over values from the program.
    void pressedSliderKeepsItsValue()
    {
        KcSkinElement element;
        makeElement(element, 110, Qt::Horizontal);
        WSlider slider;
        slider.setSkinElement(&element);
        slider.setMinimum(0);
        slider.setMaximum(100);
        slider.setValue(40);
        // The thumb covers x from 40 to 49, so this press holds it without changing the value.
        press(&slider, QPoint(46, 5));
        listen(slider);
        slider.setValue(10);
        // The new maximum lies below the held value, yet the value stays at 40 for as long as the
        // press lasts.
        slider.setMaximum(30);
        slider.slotIncValue();
        QCOMPARE(slider.value(), 40);
        // The refused step still sends the wheeled signal, with the unchanged value; no changed
        // signal comes from any of the three calls.
        QCOMPARE(sent, QStringList{QStringLiteral("wheeled 40")});
        release(&slider, QPoint(46, 5));
        // After the release the same call that was refused above takes effect.
        slider.setValue(10);
        QCOMPARE(slider.value(), 10);
    }

    // Linux wheels: tilt wheels and touchpads send horizontal rotation with
    // a vertical 0, and high-resolution wheels send parts of a notch.
    void wheel_data()
    {
        QTest::addColumn<QList<QPoint>>("angles");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("steps");
        // A full notch is 120 units and moves the value by one step, here 5 on a range of 100.
        QTest::newRow("one notch up") << QList<QPoint>{{0, 120}} << 55 << 1;
        QTest::newRow("one notch down") << QList<QPoint>{{0, -120}} << 45 << 1;
        QTest::newRow("zero changes nothing") << QList<QPoint>{{0, 0}} << 50 << 0;
        QTest::newRow("horizontal changes nothing") << QList<QPoint>{{120, 0}, {-120, 0}} << 50 << 0;
        // Parts of a notch are kept between events: 40 + 40 + 40 = 120 makes one step on the third
        // event, while the 80 units of the next row make none.
        QTest::newRow("thirds make one notch") << QList<QPoint>{{0, 40}, {0, 40}, {0, 40}} << 55 << 1;
        QTest::newRow("two thirds make none") << QList<QPoint>{{0, -40}, {0, -40}} << 50 << 0;
        // One event of 240 units counts as two steps and sends two signals, not one signal for the
        // sum.
        QTest::newRow("two notches at once") << QList<QPoint>{{0, 240}} << 60 << 2;
        // Summing the sizes regardless of direction would reach 180 and give a step; with the turn
        // taken into account only 60 are pending at the end.
        QTest::newRow("a turn back counts afresh") << QList<QPoint>{{0, 60}, {0, -60}, {0, 60}} << 50 << 0;
    }
    void wheel()
    {
        QFETCH(QList<QPoint>, angles);
        QFETCH(int, expected);
        QFETCH(int, steps);
        WSlider slider;
        slider.setMinimum(0);
        slider.setMaximum(100);
        slider.setValue(50);
        QSignalSpy wheeled(&slider, &WSlider::signalSliderWheeled);
        // The leading :: in the call below reaches the helper function, since this slot has the
        // same name and would hide it. An event counts as accepted exactly when its vertical part
        // is not 0, even if it completes no notch.
        for (const QPoint &angle : angles)
            QCOMPARE(::wheel(&slider, angle), angle.y() != 0);
        QCOMPARE(slider.value(), expected);
        QCOMPARE(wheeled.count(), steps);
    }

    // The slider has its skin but no limits, so press, wheel and step must all pass without a
    // value change, a signal or a pressed state.
    void emptyRangeIgnoresInput()
    {
        KcSkinElement element;
        makeElement(element, 110, Qt::Horizontal);
        WSlider slider;
        slider.setSkinElement(&element);
        listen(slider);
        press(&slider, QPoint(50, 5));
        ::wheel(&slider, QPoint(0, 120));
        slider.slotIncValue();
        QVERIFY(!slider.isPressed());
        QVERIFY(sent.isEmpty());
        QVERIFY(slider.thumbRect().isEmpty());
        // Row 5 of the 10 px high slider runs through the track. Dark grey over the full width
        // shows that neither the filled track nor a thumb is painted.
        const QImage shown = slider.grab().toImage();
        for (int x = 0; x < slider.width(); ++x)
            QCOMPARE(QColor(shown.pixel(x, 5)), QColor(Qt::darkGray));
    }

    // Skins with too little: a thumb strip too narrow for four frames, a
    // thumb longer than the track, no track. Such a slider draws less and
    // keeps its value in range; it never divides by zero.
    // A value fed from outside (the playing position, once a second)
    // repaints the band the thumb moved through, and nothing while the
    // thumb stays on its pixel.
    void aValueRepaintsOnlyWhereTheThumbMoved()
    {
        KcSkinElement element;
        makeElement(element, 110, Qt::Horizontal);
        QWidget window;
        window.resize(200, 40);
        auto *slider = new WSlider(&window);
        slider->setSkinElement(&element);
        // Travel is 110 - 10 = 100 px for 1000 values, so value 500 puts the thumb at x = 50.
        slider->setMaximum(1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QRegion painted;
        int paints = 0;
        struct Filter : QObject {
            std::function<void(QPaintEvent *)> seen;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    seen(static_cast<QPaintEvent *>(event));
                // The slider must still receive the event, or it would not paint at all.
                return false;
            }
        } filter;
        // The handler is assigned before the filter is installed, because calling an empty
        // std::function throws. It unites the regions of all paints, so several small repaints
        // would show up as one larger band.
        filter.seen = [&](QPaintEvent *event) {
            ++paints;
            painted |= event->region();
        };
        slider->installEventFilter(&filter);
        // Ten values to a pixel: 503 stays on the pixel of 500.
        slider->setValue(500);
        // Lets the paints from showing the window and from the first value go by; the counters are
        // cleared only after that.
        QCoreApplication::processEvents();
        paints = 0;
        painted = QRegion();
        slider->setValue(503);
        QCoreApplication::processEvents();
        QCOMPARE(paints, 0);
        slider->setValue(520);
        QCoreApplication::processEvents();
        // Qt gathers the updates asked for before events are processed into one paint, so the old
        // and the new place of the thumb come in a single event.
        QCOMPARE(paints, 1);
        const QRect band = painted.boundingRect();
        // The thumb moves from x = 50 to 52, so the old and new places together span 12 px. The
        // limit of 20 leaves some margin, yet still rules out a repaint of the whole 110 px.
        QVERIFY2(band.width() < 20 && band.contains(slider->thumbRect()),
                 qPrintable(QString::number(band.width())));
        QCOMPARE(slider->grab().toImage().pixelColor(slider->thumbRect().center()), ThumbColours[0]);
    }

    // A frame is a quarter of the strip. A strip of 3 px gives 3 / 4 = 0 in whole numbers and thus
    // no thumb; a strip of 40 gives a 10 px thumb, which has no room to travel on an 8 px track.
    void scantSkinsDrawLess_data()
    {
        QTest::addColumn<QSize>("track");
        QTest::addColumn<QSize>("strip");
        QTest::addColumn<bool>("thumbShown");
        QTest::newRow("strip of 3 px") << QSize(100, 4) << QSize(3, 10) << false;
        QTest::newRow("thumb longer than the track") << QSize(8, 4) << QSize(40, 10) << true;
        QTest::newRow("no track") << QSize() << QSize(40, 10) << true;
    }
    void scantSkinsDrawLess()
    {
        QFETCH(QSize, track);
        QFETCH(QSize, strip);
        QFETCH(bool, thumbShown);
        KcSkinElement element;
        // A default QSize is invalid, which is how the last row leaves the track picture out of
        // the element.
        if (track.isValid())
            skinfixture::addFlat(element, 1, track, Qt::darkGray);
        skinfixture::addFlat(element, 3, strip, Qt::red);
        WSlider slider;
        slider.setSkinElement(&element);
        slider.setMinimum(-100);
        slider.setMaximum(100);
        QCOMPARE(!slider.thumbRect().isEmpty(), thumbShown);
        // The presses fall on the left edge, the middle and 5 px beyond the right edge, each
        // followed by a drag of 3 px. The grab at the end also runs the painting in each of these
        // states.
        for (int x : {0, slider.width() / 2, slider.width() + 5}) {
            press(&slider, QPoint(x, 5));
            drag(&slider, QPoint(x + 3, 5));
            release(&slider, QPoint(x + 3, 5));
            QVERIFY(slider.value() >= -100 && slider.value() <= 100);
            slider.grab();
        }
    }

    // A value addressed to band 2 leaves band 3 at its initial 0; only the matching index gets
    // through.
    void bandTakesOnlyItsValues()
    {
        WExtSlider band;
        band.setBandIndex(3);
        band.setMinimum(-100);
        band.setMaximum(100);
        band.slotSetValueById(2, 70);
        QCOMPARE(band.value(), 0);
        band.slotSetValueById(3, 50);
        QCOMPARE(band.value(), 50);
    }

    // The probe skin's sliders: the filled track up to the thumb, then the
    // bare track; the thumb's frame by state.
    void drawsFromTheSkin_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value");
        QTest::newRow("volume") << "sliderVolume" << 50;
        QTest::newRow("first band") << "sliderEqualizer1" << 40;
    }
    void drawsFromTheSkin()
    {
        QFETCH(QString, word);
        QFETCH(int, value);
        ProbeElements probe;
        if (!ProbeElements::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
        QString error;
        QVERIFY2(probe.load(&error), qPrintable(error));
        // The thumb strip must hold four frames, since the checks at the end look for frames 0 to
        // 3.
        QCOMPARE(probe.frames(word, QStringLiteral("ThumbPixmap")), 4);
        WSlider slider;
        slider.setSkinElement(probe.element(word));
        slider.setMinimum(-100);
        slider.setMaximum(100);
        // The values 50 and 40 on a range from -100 to 100 put the thumb away from both ends, so
        // there is track on either side of it to sample.
        slider.setValue(value);
        const bool horizontal = slider.sliderOrientation() == Qt::Horizontal;
        // The axis comes from the skin: the volume slider lies flat and the equalizer band stands
        // upright.
        QCOMPARE(horizontal, word == QStringLiteral("sliderVolume"));
        const QRect thumb = slider.thumbRect();
        const QPoint middle = slider.rect().center();
        // Filled towards the minimum: left, or below.
        const QPoint filled = horizontal ? QPoint(thumb.left() / 2, middle.y())
                                         : QPoint(middle.x(), (thumb.bottom() + slider.height()) / 2);
        // Samples halfway between the thumb and the maximum end: the right for a horizontal
        // slider, the top for a vertical one.
        const QPoint bare = horizontal ? QPoint((thumb.right() + slider.width()) / 2, middle.y())
                                       : QPoint(middle.x(), thumb.top() / 2);
        QCOMPARE(ProbeElements::pixel(&slider, filled),
                 probe.colour(word, QStringLiteral("ProgressPixmap"), 0));
        QCOMPARE(ProbeElements::pixel(&slider, bare), probe.colour(word, QStringLiteral("BasePixmap"), 0));
        // The thumb's rectangle is read once and used for all states. That holds because a press
        // on its centre does not move it.
        const auto thumbShows = [&](int frame) {
            return ProbeElements::pixel(&slider, thumb.center()) ==
                   probe.colour(word, QStringLiteral("ThumbPixmap"), frame);
        };
        // The frames follow the state: 0 at rest, 1 under the pointer, 2 while pressed and 3 when
        // disabled. After the release the pointer is still over the thumb, so frame 1 comes back,
        // and only the leave event restores frame 0.
        QVERIFY(thumbShows(0));
        hover(&slider, thumb.center());
        QVERIFY(thumbShows(1));
        press(&slider, thumb.center());
        QVERIFY(thumbShows(2));
        release(&slider, thumb.center());
        QVERIFY(thumbShows(1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&slider, &leave);
        QVERIFY(thumbShows(0));
        slider.setEnabled(false);
        QVERIFY(thumbShows(3));
    }
};

// The macro supplies main() with the application object that widgets need and runs the private
// slots; a slot with a matching _data slot runs once for each of its rows.
QTEST_MAIN(TestWSlider)
#include "tst_wslider.moc"
