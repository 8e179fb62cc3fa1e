// The skinned scroll bar: the thumb's place with and without overlap, a
// click on the track, a drag, the growing arrow repeat (driven by its
// timer's signal, not by the clock), the hover frames, and the playlist
// probe skin's bar inside a scroll view.
#include "mouseevents.h"
#include "probeelements.h"
#include "skinfixture.h"
#include "widgets/wscrollbar.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace
{
// A vertical bar 200 px high: arrows 10 x 12, a thumb 10 x 24, over a
// background 10 x 40.
void makeElement(KcSkinElement &element, int overlap)
{
    skinfixture::addFlat(element, 1, QSize(10, 40), Qt::darkGray);
    skinfixture::addPixmap(element, 3, skinfixture::stripes(QSize(40, 24), {Qt::red}));
    skinfixture::addPixmap(element, 8, skinfixture::stripes(QSize(40, 12), {Qt::green}));
    skinfixture::addPixmap(element, 9, skinfixture::stripes(QSize(40, 12), {Qt::blue}));
    element.setProperty(12, overlap);
}

struct Bar {
    explicit Bar(int overlap = 0, int maximum = 10000)
    {
        makeElement(element, overlap);
        bar.setSkinElement(&element);
        bar.setOrientation(Qt::Vertical);
        bar.resize(10, 200);
        bar.setRange(0, maximum);
    }

    // One tick of the repeat, as its timer would give it.
    void tick() { QMetaObject::invokeMethod(repeatTimer(), "timeout"); }

    QTimer *repeatTimer() { return bar.findChild<QTimer *>(QStringLiteral("repeatTimer")); }

    KcSkinElement element;
    WScrollBar bar;
};
} // namespace

class TestWScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thumbPlacement_data()
    {
        QTest::addColumn<int>("overlap");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("top");
        // Travel 200 - 12 - 12 - 24 = 152, and 2 * overlap more.
        QTest::newRow("top") << 0 << 0 << 12;
        QTest::newRow("middle") << 0 << 5000 << 88;
        QTest::newRow("bottom") << 0 << 10000 << 164;
        QTest::newRow("overlap at the top") << 3 << 0 << 9;
        QTest::newRow("overlap at the bottom") << 3 << 10000 << 167;
    }
    void thumbPlacement()
    {
        QFETCH(int, overlap);
        QFETCH(int, value);
        QFETCH(int, top);
        Bar b(overlap);
        b.bar.setValue(value);
        QCOMPARE(b.bar.thumbRect(), QRect(0, top, 10, 24));
        QCOMPARE(b.bar.upRect(), QRect(0, 0, 10, 12));
        QCOMPARE(b.bar.downRect(), QRect(0, 188, 10, 12));
    }

    // Holding an arrow on 0..10000 steps by 20, then 21, 22, ... each 20 ms
    // tick, until the release.
    void arrowRepeatGrows_data()
    {
        QTest::addColumn<QPoint>("arrow");
        QTest::addColumn<int>("sign");
        QTest::newRow("down arrow") << QPoint(5, 195) << 1;
        QTest::newRow("up arrow") << QPoint(5, 5) << -1;
    }
    void arrowRepeatGrows()
    {
        QFETCH(QPoint, arrow);
        QFETCH(int, sign);
        Bar b;
        b.bar.setValue(5000);
        QVERIFY(b.repeatTimer());
        press(&b.bar, arrow);
        QCOMPARE(b.bar.value(), 5000 + sign * 20);
        QVERIFY(b.repeatTimer()->isActive());
        QCOMPARE(b.repeatTimer()->interval(), 20);
        QCOMPARE(sign > 0 ? b.bar.downFrame() : b.bar.upFrame(), 2);
        QList<int> steps;
        for (int i = 0; i < 12; ++i) {
            const int before = b.bar.value();
            b.tick();
            steps << sign * (b.bar.value() - before);
        }
        QCOMPARE(steps, (QList<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
        release(&b.bar, arrow);
        QVERIFY(!b.repeatTimer()->isActive());
        const int stopped = b.bar.value();
        b.tick();
        QCOMPARE(b.bar.value(), stopped);
        QCOMPARE(sign > 0 ? b.bar.downFrame() : b.bar.upFrame(), 1);
    }

    // The repeat ends with the button, the window or the range, also where
    // the release never comes: once ended, no tick moves the bar, even when
    // the list is long again.
    void repeatEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("released") << "release";
        QTest::newRow("released while the list fits") << "release on an empty range";
        QTest::newRow("the list shrinks to fit") << "empty range";
        QTest::newRow("the bar is disabled") << "disabled";
        QTest::newRow("the window hides") << "hide";
        QTest::newRow("another window takes the focus") << "deactivate";
    }
    void repeatEnds()
    {
        QFETCH(QString, ending);
        Bar b;
        b.bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&b.bar));
        b.bar.setValue(5000);
        press(&b.bar, QPoint(5, 195));
        b.tick();
        QVERIFY(b.repeatTimer()->isActive());

        QWidget other;
        if (ending == "release") {
            release(&b.bar, QPoint(5, 195));
        } else if (ending == "release on an empty range") {
            b.bar.setRange(0, 0);
            release(&b.bar, QPoint(5, 195));
        } else if (ending == "empty range") {
            b.bar.setRange(0, 0);
            b.tick();
        } else if (ending == "disabled") {
            b.bar.setEnabled(false);
            b.tick();
            b.bar.setEnabled(true);
        } else if (ending == "hide") {
            b.bar.hide();
            b.bar.show();
        } else {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!b.bar.isActiveWindow());
        }
        QVERIFY(!b.repeatTimer()->isActive());
        b.bar.setRange(0, 10000);
        b.bar.setValue(5000);
        b.tick();
        QCOMPARE(b.bar.value(), 5000);
        QVERIFY(!b.bar.isSliderDown());
    }

    void smallRangeStepsByOne()
    {
        Bar b(0, 100);
        b.bar.setValue(50);
        press(&b.bar, QPoint(5, 195));
        b.tick();
        QCOMPARE(b.bar.value(), 52);
        release(&b.bar, QPoint(5, 195));
    }

    void trackClickJumpsAndDragFollows()
    {
        Bar b;
        // On the track below the thumb: (100 - 24) / 152 of the range.
        press(&b.bar, QPoint(5, 100));
        QCOMPARE(b.bar.value(), 5000);
        QCOMPARE(b.bar.thumbFrame(), 0);
        drag(&b.bar, QPoint(5, 190));
        QVERIFY(b.bar.isSliderDown());
        QCOMPARE(b.bar.thumbFrame(), 2);
        QCOMPARE(b.bar.sliderPosition(), 10000);
        release(&b.bar, QPoint(5, 190));
        QVERIFY(!b.bar.isSliderDown());
        QCOMPARE(b.bar.value(), 10000);
    }

    void hoverFrames()
    {
        Bar b;
        hover(&b.bar, QPoint(5, 5));
        QCOMPARE(b.bar.upFrame(), 1);
        hover(&b.bar, QPoint(5, 20));
        QCOMPARE(b.bar.upFrame(), 0);
        QCOMPARE(b.bar.thumbFrame(), 1);
        hover(&b.bar, QPoint(5, 195));
        QCOMPARE(b.bar.thumbFrame(), 0);
        QCOMPARE(b.bar.downFrame(), 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b.bar, &leave);
        QCOMPARE(b.bar.downFrame(), 0);
    }

    void emptyRangeIgnoresClicks()
    {
        Bar b(0, 0);
        press(&b.bar, QPoint(5, 195));
        QCOMPARE(b.bar.value(), 0);
        QCOMPARE(b.bar.downFrame(), 3);
        QVERIFY(!b.repeatTimer()->isActive());
        // No thumb, and the arrows in their disabled frame.
        const QImage shown = b.bar.grab().toImage();
        QCOMPARE(QColor(shown.pixel(5, 30)), QColor(Qt::darkGray));
    }

    // The probe skin's playlist bar in a scroll view, as the engine installs
    // it: as wide as its background, its parts drawn from their frames.
    void drawnInAScrollView()
    {
        ProbeElements probe;
        if (!ProbeElements::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
        QString error;
        QVERIFY2(probe.load(&error), qPrintable(error));
        const QString word = QStringLiteral("scrollPlaylist");
        QListView view;
        auto *bar = new WScrollBar;
        bar->setSkinElement(probe.element(word));
        view.setVerticalScrollBar(bar);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int width = probe.element(word)->pixmap(1)->width();
        QCOMPARE(bar->width(), width);
        bar->setRange(0, 100);
        bar->setValue(50);
        const auto colour = [&](const QString &role, int frame) { return probe.colour(word, role, frame); };
        QCOMPARE(ProbeElements::pixel(bar, bar->upRect().center()), colour(QStringLiteral("UpPixmap"), 0));
        QCOMPARE(ProbeElements::pixel(bar, bar->downRect().center()),
                 colour(QStringLiteral("DownPixmap"), 0));
        QCOMPARE(ProbeElements::pixel(bar, bar->thumbRect().center()),
                 colour(QStringLiteral("ThumbPixmap"), 0));
        QCOMPARE(ProbeElements::pixel(bar, QPoint(width / 2, bar->upRect().bottom() + 2)),
                 colour(QStringLiteral("BasePixmap"), 0));
        // The skin's arrows are half a thumb long, so a thumb grabbed by its
        // middle stays under the pointer (within a pixel of rounding).
        bar->setRange(0, 10000);
        bar->setValue(5000);
        const QRect grabbed = bar->thumbRect();
        press(bar, grabbed.center());
        drag(bar, grabbed.center());
        QVERIFY(bar->isSliderDown());
        QVERIFY2(qAbs(bar->thumbRect().top() - grabbed.top()) <= 1,
                 qPrintable(QStringLiteral("%1 -> %2").arg(grabbed.top()).arg(bar->thumbRect().top())));
        release(bar, grabbed.center());
        bar->setRange(0, 0);
        QCOMPARE(ProbeElements::pixel(bar, bar->upRect().center()), colour(QStringLiteral("UpPixmap"), 3));
    }

    // A bar shorter than its two arrows has no travel: clicks and drags
    // keep the value in range and nothing is drawn outside the pictures.
    void barShorterThanItsArrows()
    {
        Bar b;
        b.bar.resize(10, 20);
        for (int y : {0, 10, 19}) {
            press(&b.bar, QPoint(5, y));
            drag(&b.bar, QPoint(5, y + 1));
            release(&b.bar, QPoint(5, y + 1));
            QVERIFY(b.bar.value() >= 0 && b.bar.value() <= 10000);
            b.bar.grab();
        }
    }

    void missingPictureLeavesTheBarToTheToolkit()
    {
        KcSkinElement element;
        skinfixture::addFlat(element, 1, QSize(10, 40), Qt::darkGray);
        WScrollBar bar;
        QScrollBar plain;
        bar.setSkinElement(&element);
        QCOMPARE(bar.sizeHint(), plain.sizeHint());
        bar.setRange(0, 100);
        bar.resize(plain.sizeHint().width(), 200);
        press(&bar, QPoint(bar.width() / 2, 190));
        QVERIFY(bar.value() > 0);
    }
};

QTEST_MAIN(TestWScrollBar)
#include "tst_wscrollbar.moc"
