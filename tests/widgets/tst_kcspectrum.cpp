// The spectrum bars from fed spectra: bar count, heights in decibels, bars
// along the pitch, windows that stay inside the values, falling peaks, their
// resting height and their reset on Stop, and repaints that leave the window
// alone.
#include "skinfixture.h"

#include "skins/keskinproperty.h"
#include "widgets/kcspectrum.h"
#include "widgets/kcstaticimage.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>

namespace
{
const QColor Ground(10, 10, 10);
const QColor Bar(0, 200, 0);
const QColor Foot(200, 0, 0);
const QColor Mark(250, 250, 0);
constexpr int H = 64;

using Spectrum = std::array<float, KcSpectrum::ValueCount>;

Spectrum flat(float value)
{
    Spectrum values;
    values.fill(value);
    return values;
}

// Base with a red bottom row, green bars; a yellow mark strip when peek.
void skin(KcSkinElement &element, const QSize &size, int count, int peekHeight = 0)
{
    QImage base(size, QImage::Format_ARGB32);
    base.fill(Ground);
    for (int x = 0; x < size.width(); ++x)
        base.setPixelColor(x, size.height() - 1, Foot);
    skinfixture::addPixmap(element, 1, base);
    skinfixture::addFlat(element, 10, size, Bar);
    if (peekHeight > 0)
        skinfixture::addFlat(element, 11, QSize(5 * (count ? count : 14), peekHeight), Mark);
    if (count)
        element.setProperty(SkinPropertyCount, count);
}

int barHeight(const QImage &image, int x)
{
    int h = 0;
    while (h < image.height() && image.pixelColor(x, image.height() - 1 - h) == Bar)
        ++h;
    return h;
}

class PaintCounter : public QObject
{
public:
    int count = 0;
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted |= static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// A spectrum of seven 10-pixel bars in a shown window.
KcSpectrum *shownSpectrum(KcSkinElement &element, QWidget &window)
{
    skin(element, QSize(70, H), 7);
    window.resize(200, 120);
    auto *spectrum = new KcSpectrum(&window);
    spectrum->setSkinElement(&element);
    window.show();
    return spectrum;
}
} // namespace

class TestKcSpectrum : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Bars show decibels: a power of -20 dB fills the bar, -50 dB half of it.
    void barsFromAFedSpectrum()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        QCOMPARE(spectrum.size(), QSize(70, H));
        spectrum.setSpectrum(flat(1.0f).data());
        // The first repaint draws the new peaks on the bottom row.
        spectrum.grab();
        QImage image = spectrum.grab().toImage();
        for (int x = 5; x < 70; x += 10)
            QCOMPARE(barHeight(image, x), H);
        QCOMPARE(spectrum.peaks().size(), 7);

        // One value at -50 dB lights one bar to half its height.
        Spectrum values = flat(0);
        values[300] = 0.0031623f;
        spectrum.setSpectrum(values.data());
        image = spectrum.grab().toImage();
        QList<int> heights;
        for (int x = 5; x < 70; x += 10)
            heights << barHeight(image, x);
        QCOMPARE(heights.count(0), 6);
        QVERIFY2(qAbs(*std::max_element(heights.begin(), heights.end()) - H / 2) <= 1,
                 qPrintable(QString::number(*std::max_element(heights.begin(), heights.end()))));
    }

    // Low pitches get bars of their own: a tone at value 7 (150 Hz) and one
    // at value 700 (15 kHz) light different bars, and every bar has values.
    void barsFollowPitch()
    {
        KcSkinElement element;
        skin(element, QSize(140, H), 14);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        const auto litBars = [&spectrum](int index) {
            Spectrum values = flat(0);
            values[index] = 0.5f;
            spectrum.setSpectrum(values.data());
            // A bar's first repaint puts its new peak on the bottom row.
            spectrum.grab();
            const QImage image = spectrum.grab().toImage();
            QList<int> lit;
            for (int bar = 0; bar < 14; ++bar)
                if (barHeight(image, bar * 10 + 5) > 0)
                    lit << bar;
            return lit;
        };
        const QList<int> low = litBars(7), high = litBars(700);
        QCOMPARE(low.size(), 1);
        QCOMPARE(high, QList<int>({13}));
        QVERIFY2(low.first() >= 3 && low.first() <= 5, qPrintable(QString::number(low.first())));
        QList<int> every;
        for (int index = 1; index < KcSpectrum::ValueCount; ++index)
            for (int bar : litBars(index))
                if (!every.contains(bar))
                    every << bar;
        QCOMPARE(every.size(), 14);
    }

    void withoutCountFourteenBars()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 0);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        QCOMPARE(spectrum.barCount(), 14);
        spectrum.setSpectrum(flat(0.0625f).data());
        spectrum.grab();
        QCOMPARE(spectrum.peaks().size(), 14);
    }

    void peaksFallHalfAPixelPerRepaint()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        // Bar 0 holds value 1 alone; -42.5 dB is 40 of 64 pixels.
        Spectrum values = flat(0);
        values[1] = 0.0075f;
        spectrum.setSpectrum(values.data());
        spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 40.0);
        spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 39.5);
        // A level below the floor is an empty bar, not a reset.
        values[1] = 1e-6f;
        spectrum.setSpectrum(values.data());
        QImage image = spectrum.grab().toImage();
        QCOMPARE(spectrum.peaks().value(0), 39.0);
        QCOMPARE(barHeight(image, 5), 0);
        // The mark is a line cut from Base's bottom row, at H - p - 1.
        QCOMPARE(image.pixelColor(5, int(H - 39.5 - 1)), Foot);
        spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 38.5);
        // A bar above its peak lifts it at once: -35 dB is 48 pixels.
        values[1] = 0.01779f;
        spectrum.setSpectrum(values.data());
        spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 47.5);
        // Idle peaks rest on the bottom row.
        values[1] = 1e-6f;
        spectrum.setSpectrum(values.data());
        for (int i = 0; i < 120; ++i)
            spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 0.0);
    }

    // The silence the engine sends on Stop clears bars and peaks at once.
    void silenceClearsBarsAndPeaks()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7, 3);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        spectrum.setSpectrum(flat(1.0f).data());
        spectrum.grab();
        QCOMPARE(spectrum.peaks().value(3), double(H - H % 3));
        spectrum.setSpectrum(flat(0).data());
        const QImage image = spectrum.grab().toImage();
        for (int bar = 0; bar < 7; ++bar) {
            QCOMPARE(barHeight(image, bar * 10 + 1), 0);
            QCOMPARE(spectrum.peaks().value(bar), 3.0);
            // The rows above the resting mark show the ground again.
            QCOMPARE(image.pixelColor(bar * 10 + 2, H - 4), Ground);
        }
    }

    void aPeakMarkRoundsBarsAndRestsAtItsHeight()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7, 3);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        Spectrum values = flat(1e-6f);
        values[1] = 0.0075f;
        spectrum.setSpectrum(values.data());
        QImage image = spectrum.grab().toImage();
        // 40 rounds down to 39; 3 rows of it are left for the mark.
        QCOMPARE(barHeight(image, 5), 36);
        image = spectrum.grab().toImage();
        QCOMPARE(image.pixelColor(2, H - 39), Mark);
        spectrum.setSpectrum(flat(1e-6f).data());
        for (int i = 0; i < 120; ++i)
            spectrum.grab();
        QCOMPARE(spectrum.peaks().value(0), 3.0);
        QCOMPARE(spectrum.peaks().value(6), 3.0);
    }

    void windowsStayInsideTheValues_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("1023") << 1023;
        QTest::newRow("more than values") << 3000;
        QTest::newRow("negative") << -2;
    }
    void windowsStayInsideTheValues()
    {
        QFETCH(int, count);
        KcSkinElement element;
        skin(element, QSize(60, H), count);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        Spectrum values = flat(1.0f);
        spectrum.setSpectrum(values.data());
        spectrum.setSpectrum(nullptr);
        spectrum.grab();
        const QImage image = spectrum.grab().toImage();
        if (count < 1) {
            QVERIFY(spectrum.peaks().isEmpty());
            QCOMPARE(barHeight(image, 1), 0);
        } else if (count <= 1023) {
            QCOMPARE(barHeight(image, 0), H);
        }
        QVERIFY(spectrum.peaks().size() <= qMax(0, count));
    }

    void withoutSpectrumPictureNothingIsPainted()
    {
        KcSkinElement element;
        skinfixture::addFlat(element, 1, QSize(20, 20), Ground);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        spectrum.setSpectrum(flat(0.0625f).data());
        spectrum.grab();
        QVERIFY(spectrum.peaks().isEmpty());
    }

    void editingClickShowsRandomBars()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7);
        KcSpectrum spectrum;
        spectrum.setSkinElement(&element);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&spectrum, &press);
        QCOMPARE(spectrum.values().at(5), 0.0f);
        spectrum.setMode(KeSkinMode::Editing);
        QApplication::sendEvent(&spectrum, &press);
        QCOMPARE(spectrum.values().at(0), 0.0f);
        for (int i = 1; i < KcSpectrum::ValueCount; ++i)
            QVERIFY(spectrum.values().at(i) >= 0 && spectrum.values().at(i) <= 1.0f / i);
    }

    void repaintsItselfWithoutItsWindow()
    {
        KcSkinElement element;
        QWidget window;
        KcSpectrum *spectrum = shownSpectrum(element, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        PaintCounter windowPaints, spectrumPaints;
        window.installEventFilter(&windowPaints);
        spectrum->installEventFilter(&spectrumPaints);
        for (int i = 0; i < 10; ++i) {
            spectrum->setSpectrum(flat(0.001f * (i + 1)).data());
            QCoreApplication::processEvents();
        }
        QVERIFY(spectrumPaints.count >= 10);
        QCOMPARE(windowPaints.count, 0);
        // Once the peaks have come to rest the same values repaint nothing.
        for (int i = 0; i < 200; ++i) {
            spectrum->setSpectrum(flat(0).data());
            QCoreApplication::processEvents();
        }
        const int painted = spectrumPaints.count;
        spectrum->setSpectrum(flat(0).data());
        QCoreApplication::processEvents();
        QCOMPARE(spectrumPaints.count, painted);
    }

    // New values that move no bar and no mark repaint nothing; a bar that
    // grows repaints its own column alone.
    void repaintsOnlyTheBarsThatMove()
    {
        KcSkinElement element;
        QWidget window;
        KcSpectrum *spectrum = shownSpectrum(element, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Bar 0 holds value 1 alone; its peak comes to rest on the bar.
        Spectrum values = flat(1e-6f);
        values[1] = 0.0075f;
        for (int i = 0; i < 5; ++i) {
            spectrum->setSpectrum(values.data());
            QCoreApplication::processEvents();
        }
        PaintCounter paints;
        spectrum->installEventFilter(&paints);
        values[1] = 0.00751f;
        values[600] = 2e-6f;
        spectrum->setSpectrum(values.data());
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        values[1] = 0.01779f;
        spectrum->setSpectrum(values.data());
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        QCOMPARE(paints.painted, QRegion(0, 0, 10, H));
        QImage image = spectrum->grab().toImage();
        QCOMPARE(barHeight(image, 5), 48);
    }

    // The spectrum is wanted only while the bars can be seen: shown, not
    // minimised, not hidden, with pictures to draw them.
    void wantsTheSpectrumOnlyWhileSeen()
    {
        KcSkinElement element;
        skin(element, QSize(70, H), 7);
        QWidget window;
        window.resize(200, 120);
        auto *spectrum = new KcSpectrum(&window);
        QSignalSpy changes(spectrum, &KcSpectrum::spectrumWantedChanged);
        spectrum->setSkinElement(&element);
        QVERIFY(!spectrum->wantsSpectrum());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(spectrum->wantsSpectrum());
        window.showMinimized();
        QTRY_VERIFY(!spectrum->wantsSpectrum());
        window.showNormal();
        QTRY_VERIFY(spectrum->wantsSpectrum());
        spectrum->hide();
        QVERIFY(!spectrum->wantsSpectrum());
        spectrum->show();
        QVERIFY(spectrum->wantsSpectrum());
        window.hide();
        QVERIFY(!spectrum->wantsSpectrum());
        QCOMPARE(changes.size(), 6);
        for (int i = 0; i < changes.size(); ++i)
            QCOMPARE(changes.at(i).at(0).toBool(), i % 2 == 0);

        // A skin without the bars' picture shows nothing: nothing is wanted.
        KcSkinElement bare;
        skinfixture::addFlat(bare, 1, QSize(20, 20), Ground);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(spectrum->wantsSpectrum());
        spectrum->setSkinElement(&bare);
        QVERIFY(!spectrum->wantsSpectrum());
    }

    void staticImageShowsItsPicture()
    {
        KcSkinElement element;
        skinfixture::addFlat(element, 1, QSize(30, 12), Mark);
        element.setProperty(SkinPropertyPosition, QPoint(5, 2));
        KcStaticImage image;
        image.setSkinElement(&element);
        QCOMPARE(image.geometry(), QRect(5, 2, 30, 12));
        QCOMPARE(image.grab().toImage().pixelColor(10, 5), Mark);
    }
};

QTEST_MAIN(TestKcSpectrum)
#include "tst_kcspectrum.moc"
