// The player's spectrum as a listener sees it: white noise at -10 dBFS
// (RMS) plays through the sound engine on the silent device, the engine's
// spectra go into the Default skin's spectrum widget as the core engine hands
// them over, and the bars stand above half of their area; Stop's silence
// clears them.
#include "elementwidgets.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include "sdk/kasoundengineplugin.h"
#include "tests/platform/audio/testwavfile.h"

#include <QDeadlineTimer>
#include <QPluginLoader>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int Rate = 44100;

// Heights of the bars in the widget's picture: rows from the bottom in the
// middle column of each bar that differ from the bare Base picture.
QList<int> barHeights(KcSpectrum &spectrum, const QImage &base)
{
    const QImage image = spectrum.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage ground = base.convertToFormat(QImage::Format_RGB32);
    const int n = spectrum.barCount();
    const int step = (ground.width() - n + 1) / n + 1;
    QList<int> heights;
    for (int bar = 0; bar < n && bar * step < ground.width(); ++bar) {
        const int x = bar * step + step / 2;
        int top = ground.height();
        for (int y = 0; y < ground.height(); ++y)
            if (image.pixel(x, y) != ground.pixel(x, y)) {
                top = y;
                break;
            }
        heights << ground.height() - top;
    }
    return heights;
}
} // namespace

class TestKcSpectrumSound : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QPluginLoader loader;
    KaSoundEnginePlugin *engine = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        registerSoundEngineMetaTypes();
        loader.setFileName(kctree::bin("/plugins/bassengine.so"));
        engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
        QVERIFY2(engine, qPrintable(loader.errorString()));
        QVERIFY(engine->init());
    }
    void cleanupTestCase()
    {
        if (engine) {
            engine->stop();
            engine->release();
        }
    }

    void whiteNoiseFillsMoreThanHalf()
    {
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written its skins into this build tree");
        ProbeInterface ui;
        QString error;
        QVERIFY2(
            ui.build(&error, QStringLiteral("../bin/Skins/Default.skin"), QStringLiteral("default.json")),
            qPrintable(error));
        ElementWidgets elements(ui);
        auto *spectrum = elements.byId<KcSpectrum>(12001);
        QVERIFY(spectrum);
        const QPixmap *base = spectrum->pixmap(1);
        QVERIFY(base);

        // Uniform noise of RMS 10^(-10/20): amplitude sqrt(3) times that.
        const double amplitude = std::sqrt(3.0) * std::pow(10.0, -10.0 / 20.0);
        QRandomGenerator random(34);
        const QString noise = dir.filePath(QStringLiteral("noise.wav"));
        QVERIFY(writeTestWavWith(noise, 8.0, Rate, 2, [&](std::uint32_t, int) {
            return amplitude * (2 * random.generateDouble() - 1);
        }));
        QSignalSpy ready(&engine->connector, &KcSoundEngineConnector::readyToPlay);
        QVERIFY(engine->open(noise));
        QVERIFY(ready.wait(kctest::waitMs(10000)));
        QVERIFY(engine->play());
        std::vector<float> values(KcSpectrum::ValueCount);
        QList<int> medians;
        const QDeadlineTimer deadline(kctest::waitMs(30000));
        // Ten spectra 0.3 s of playback apart from 0.6 s on, as the core
        // engine's tick fetches them while the track plays. The output may
        // start late on a loaded machine: they follow the position, not the
        // clock.
        while (medians.size() < 10 && !deadline.hasExpired()) {
            engine->poll();
            QTest::qWait(33);
            if (engine->position(UnitMilliseconds) < 600 + 300 * medians.size())
                continue;
            QVERIFY(engine->spectrum(FftSize1024, values.data()));
            spectrum->setSpectrum(values.data());
            QList<int> heights = barHeights(*spectrum, base->toImage());
            std::sort(heights.begin(), heights.end());
            medians << heights.at(heights.size() / 2);
        }
        QCOMPARE(medians.size(), 10);
        qDebug() << "bar medians" << medians << "of" << base->height();
        const int area = base->height();
        for (int median : std::as_const(medians))
            QVERIFY2(median > area / 2, qPrintable(QStringLiteral("median %1 of %2").arg(median).arg(area)));

        // Stop: the core engine sends silence, and nothing is left standing.
        engine->stop();
        std::fill(values.begin(), values.end(), 0.0f);
        spectrum->setSpectrum(values.data());
        const QList<int> after = barHeights(*spectrum, base->toImage());
        QVERIFY2(std::all_of(after.begin(), after.end(), [](int h) { return h <= 1; }),
                 qPrintable(QString::number(*std::max_element(after.begin(), after.end()))));
    }
};

QTEST_MAIN(TestKcSpectrumSound)
#include "tst_kcspectrumsound.moc"
