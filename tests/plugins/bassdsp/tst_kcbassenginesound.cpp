// The sound engine's equalizer, effects, sound data and capture through the
// loaded plug-in on the silent device, measured on what the engine records
// (after the equalizer and effects, before volume and pan).

#include "sdk/kasoundengineplugin.h"
#include "tests/fixtures/filesizelimit.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/wavereading.h"
#include "tests/platform/audio/testwavfile.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int Rate = 44100;
// Lies outside what a spectrum value or a sample can be, so an array element that still holds it
// was not written.
constexpr float Canary = -555.0f;

// Measures how strongly one frequency is present by summing the samples against a cosine and a
// sine of it. The factor 2 / count turns the sum into an amplitude, so a sine of 0.5 over whole
// periods gives about 0.5; over a few broken periods the result is rougher.
template <typename T> double goertzel(const T *values, int count, double frequency)
{
    double re = 0, im = 0;
    for (int i = 0; i < count; ++i) {
        re += values[i] * std::cos(2 * std::numbers::pi * frequency * i / Rate);
        im += values[i] * std::sin(2 * std::numbers::pi * frequency * i / Rate);
    }
    return 2 * std::hypot(re, im) / count;
}

// Works on amplitudes, not powers: a ratio of 2 is about 6 dB and a ratio of 0.5 about -6 dB.
double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}
} // namespace

// All tests share one engine, and its equalizer, preamp and effect settings outlive a stream. A
// test that changes them has to put them back, since later ones compare recordings with the source
// sample by sample. The usual course is to open a file and wait for readiness, start the capture
// before play() so that it has the first sample, poll until a position is reached, stop, and then
// read the recording back from disk.
class TestKcBassEngineSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void equalizerAndPreampOnTheCapture();
    void disablingTheEqualizerIsHeardQuickly();
    void spectrumOfATone();
    void spectrumSizesOutsideTheTable();
    void spectrumStereoPerChannel();
    void spectrumStereoOnSixChannels();
    void levelsAndWaveData();
    void echoRepeatsAfterHalfASecond();
    void effectsChangeAndRestore_data();
    void effectsChangeAndRestore();
    void unsupportedEffectLeavesTheOthers();
    void captureWholeTrack();
    void captureStoppedEarly();
    void captureEndedByAStop();
    void secondCaptureStopsTheFirst();
    void captureRefusals();
    void captureFailuresAreLogged_data();
    void captureFailuresAreLogged();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool openAndWait(const QString &location);
    bool pollUntilEnd();
    // Tests use this to have enough sound behind them before they read data or change a setting.
    bool pollUntilHeard(int ms);
    // Opens location, records it whole into name, answers the recording.
    std::vector<qint16> record(const QString &location, const QString &name);

    QTemporaryDir m_dir;
    QPluginLoader m_loader;
    // Belongs to the loader. Stays null when the plug-in cannot be loaded, which cleanupTestCase
    // has to allow for.
    KaSoundEnginePlugin *m_engine = nullptr;
};

void TestKcBassEngineSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    registerSoundEngineMetaTypes();
    // Two equal tones on both channels, kept quiet to leave room for a boost: their sum peaks at
    // 0.126 at most, and 12 dB more, about four times as much, is still near 0.5.
    const auto tones = [](double a, double b, double level) {
        return [=](quint32 i, int) {
            return level * (std::sin(2 * std::numbers::pi * a * i / Rate) +
                            std::sin(2 * std::numbers::pi * b * i / Rate));
        };
    };
    QVERIFY(writeTestWavWith(file("tones.wav"), 0.8, Rate, 2, tones(100, 1200, 0.063)));
    QVERIFY(writeTestWavWith(file("long-tones.wav"), 2.0, Rate, 2, tones(100, 1200, 0.063)));
    // The frequency is 48 times 44100 / 2048, the exact centre of bin 48 in a transform of 2048
    // samples, so the peak does not spread over two bins evenly.
    QVERIFY(writeTestWav(file("bin48.wav"), 3.0, Rate, 2, 1033.59375, 0.5));
    QVERIFY(writeTestWavWith(file("split.wav"), 3.0, Rate, 2, [](quint32 i, int c) {
        return 0.5 * std::sin(2 * std::numbers::pi * (c ? 880 : 440) * i / Rate);
    }));
    QVERIFY(writeTestWavWith(file("left.wav"), 3.0, Rate, 2, [](quint32 i, int c) {
        return c ? 0.0 : 0.5 * std::sin(2 * std::numbers::pi * 441 * i / Rate);
    }));
    // Each channel has its own tone, 1000 Hz on the first and 1500 Hz on the second up to 3500 Hz,
    // so data taken from a wrong channel shows as a wrong peak.
    QVERIFY(writeTestWavWith(file("six.wav"), 3.0, Rate, 6, [](quint32 i, int c) {
        return 0.3 * std::sin(2 * std::numbers::pi * (1000 + 500 * c) * i / Rate);
    }));
    // A single non-zero frame, 0.1 s into silence, makes any repeat of it easy to find.
    QVERIFY(writeTestWavWith(file("click.wav"), 1.5, Rate, 2,
                             [](quint32 i, int) { return i == 4410 ? 0.8 : 0.0; }));
    // A click every 0.1 s over a steady tone gives both delay effects and modulating effects
    // something to change. The sum stays within 1.0.
    QVERIFY(writeTestWavWith(file("clicks.wav"), 1.5, Rate, 2, [](quint32 i, int) {
        return (i % 4410 == 0 ? 0.8 : 0.0) + 0.2 * std::sin(2 * std::numbers::pi * 330 * i / Rate);
    }));
    QVERIFY(writeTestWav(file("two.wav"), 2.0, Rate, 2, 440, 0.5));

    m_loader.setFileName(kctree::bin("/plugins/bassengine.so"));
    m_engine = dynamic_cast<KaSoundEnginePlugin *>(m_loader.instance());
    QVERIFY2(m_engine, qPrintable(m_loader.errorString()));
    QVERIFY(m_engine->init());
}

void TestKcBassEngineSound::cleanupTestCase()
{
    if (m_engine) {
        m_engine->stop();
        m_engine->release();
    }
}

// The spy is connected before open() so that it sees the stream's signal. QSignalSpy::wait()
// counts signals that arrive while it waits, so this relies on readiness being told through the
// event loop after open() has returned.
bool TestKcBassEngineSound::openAndWait(const QString &location)
{
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    m_engine->stop();
    return m_engine->open(location) && ready.wait(kctest::waitMs(30000));
}

// The waits below are for the stream's position, not for a time: on a
// loaded machine playback may start late and fall behind the clock.
bool TestKcBassEngineSound::pollUntilEnd()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kctest::waitMs(30000)) {
        m_engine->poll();
        // A position of -1 means that there is no playing stream any more, which is how the end of
        // the track is noticed.
        if (m_engine->position(UnitSeconds) == -1)
            return true;
        // qWait also runs the event loop, so signals are delivered between two polls.
        QTest::qWait(20);
    }
    return false;
}

// Polls the engine until the stream has played ms milliseconds; false when
// it ended or did not get there in time.
bool TestKcBassEngineSound::pollUntilHeard(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kctest::waitMs(30000)) {
        m_engine->poll();
        const int position = m_engine->position(UnitMilliseconds);
        if (position == -1)
            return false;
        if (position >= ms)
            return true;
        QTest::qWait(10);
    }
    return false;
}

// An empty result stands for any failure on the way, so callers check it before measuring. The
// engine plays with whatever equalizer and effects are set at the time.
std::vector<qint16> TestKcBassEngineSound::record(const QString &location, const QString &name)
{
    if (!openAndWait(location))
        return {};
    QFile capture(file(name));
    if (!capture.open(QIODevice::WriteOnly) || !m_engine->startCapture(&capture) || !m_engine->play() ||
        !pollUntilEnd())
        return {};
    m_engine->stopCapture();
    m_engine->stop();
    // The file must be closed before it is read back by its name, otherwise the end could still be
    // in the buffer.
    capture.close();
    return kctest::readWave(file(name)).samples;
}

void TestKcBassEngineSound::equalizerAndPreampOnTheCapture()
{
    // No 1 kHz band exists: 1200 Hz is band 9.
    m_engine->setEqualizerEnabled(true);
    // The return value tells whether the setting reached a stream, not whether it was kept: false
    // here, yet the recordings that follow use it.
    QVERIFY(!m_engine->setEqualizer(QList<int>(18, 0))); // no stream: stored only
    m_engine->setPreamp(0);
    // A flat run through the engine is the reference for the other three, so whatever the engine
    // itself does to the level cancels out.
    const auto a = record(file("tones.wav"), "a.wav");
    QVERIFY(!a.empty());
    QList<int> boosted(18, 0);
    boosted[9] = 80; // +12.0 dB
    m_engine->setEqualizer(boosted);
    const auto b = record(file("tones.wav"), "b.wav");
    m_engine->setEqualizer(QList<int>(18, 0));
    m_engine->setPreamp(40); // +6.0 dB
    const auto c = record(file("tones.wav"), "c.wav");
    // The preamp is still at 40 when the equalizer goes off, so the last run has to show that the
    // switch takes the preamp out as well.
    m_engine->setEqualizerEnabled(false);
    QVERIFY(!m_engine->setPreamp(40)); // stored; not applied while disabled
    const auto d = record(file("tones.wav"), "d.wav");
    QVERIFY(!b.empty() && !c.empty() && !d.empty());
    // Measures from 0.25 s to 0.75 s, past the filter's onset and before the end at 0.8 s. Half a
    // second holds whole periods of both tones, 50 at 100 Hz and 600 at 1200 Hz, so neither leaks
    // into the other's result.
    const auto gain = [&](const std::vector<qint16> &run, double frequency) {
        return decibels(kctest::amplitude(run, 2, 0, frequency, Rate / 4, Rate / 2, Rate) /
                        kctest::amplitude(a, 2, 0, frequency, Rate / 4, Rate / 2, Rate));
    };
    QVERIFY2(std::abs(gain(b, 1200) - 12.0) < 0.5, qPrintable(QString::number(gain(b, 1200))));
    // The low tone must stay put when band 9 is raised, whereas the preamp below has to move both
    // tones alike.
    QVERIFY2(std::abs(gain(b, 100)) < 0.3, qPrintable(QString::number(gain(b, 100))));
    QVERIFY2(std::abs(gain(c, 1200) - 6.0) < 0.2, qPrintable(QString::number(gain(c, 1200))));
    QVERIFY2(std::abs(gain(c, 100) - 6.0) < 0.2, qPrintable(QString::number(gain(c, 100))));
    QVERIFY2(std::abs(gain(d, 1200)) < 0.1, qPrintable(QString::number(gain(d, 1200))));
    QVERIFY2(std::abs(gain(d, 100)) < 0.1, qPrintable(QString::number(gain(d, 100))));
    // Leaves a flat equalizer, switched off, and a neutral preamp for the tests that follow.
    m_engine->setPreamp(0);
}

void TestKcBassEngineSound::disablingTheEqualizerIsHeardQuickly()
{
    QList<int> boosted(18, 0);
    boosted[9] = 80;
    m_engine->setEqualizer(boosted);
    m_engine->setEqualizerEnabled(true);
    QVERIFY(openAndWait(file("long-tones.wav")));
    QFile capture(file("e.wav"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&capture));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(700));
    // The position is read on both sides of the call because playback goes on meanwhile: the
    // switch took place somewhere between the two values.
    const int heardBefore = m_engine->position(UnitMilliseconds);
    m_engine->setEqualizerEnabled(false);
    const int heardAfter = m_engine->position(UnitMilliseconds);
    QVERIFY(pollUntilEnd());
    m_engine->stopCapture();
    const auto e = kctest::readWave(file("e.wav")).samples;
    QVERIFY(!e.empty());
    // Boosted before the call, back at the source's level 200 ms after it.
    const int before = Rate * (heardBefore - 300) / 1000;
    // The recording runs ahead of what is heard, as sound is mixed in advance, so the second
    // window starts later than the call by more than that lead.
    const int after = Rate * (heardAfter + 200) / 1000;
    // 0.063 is the level each tone has in the file, so the ratio is the gain that the engine
    // applied.
    QVERIFY(std::abs(decibels(kctest::amplitude(e, 2, 0, 1200, before, Rate / 10, Rate) / 0.063) - 12) < 0.5);
    QVERIFY2(std::abs(decibels(kctest::amplitude(e, 2, 0, 1200, after, Rate / 10, Rate) / 0.063)) < 0.2,
             qPrintable(QString::number(
                 decibels(kctest::amplitude(e, 2, 0, 1200, after, Rate / 10, Rate) / 0.063))));
    m_engine->setEqualizer(QList<int>(18, 0));
}

void TestKcBassEngineSound::spectrumOfATone()
{
    // The 16 extra elements behind the 1024 expected ones catch a write past the end.
    std::vector<float> values(1024 + 16, Canary);
    QVERIFY(!m_engine->spectrum(4, values.data())); // no stream
    QVERIFY(openAndWait(file("bin48.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(400));
    QVERIFY(m_engine->spectrum(4, values.data()));
    QCOMPARE(int(std::max_element(values.begin(), values.begin() + 1024) - values.begin()), 48);
    QVERIFY2(std::abs(values[48] - 0.5f) < 0.05f, qPrintable(QString::number(values[48])));
    // The bins right beside the peak are left out because a windowed transform spreads a pure tone
    // over its neighbours.
    for (int k = 0; k < 1024; ++k)
        if (std::abs(k - 48) >= 3)
            QVERIFY2(values[k] < 0.005f, qPrintable(QString::number(k)));
    QVERIFY(std::all_of(values.begin() + 1024, values.end(), [](float v) { return v == Canary; }));
    m_engine->stop();
}

void TestKcBassEngineSound::spectrumSizesOutsideTheTable()
{
    QVERIFY(openAndWait(file("bin48.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(200));
    // Larger than the biggest table entry used here, 8192 values, so that an overrun would be seen
    // inside the array and not damage memory.
    std::vector<float> left(20000, Canary), right(20000, Canary);
    const auto untouched = [](const std::vector<float> &v) {
        return std::all_of(v.begin(), v.end(), [](float x) { return x == Canary; });
    };
    // 0 and 8 lie just outside the sizes used in this file, 1 to 7. A refused size must return
    // false and must not touch either array.
    for (int size : {0, 8, -1, 100}) {
        QVERIFY(!m_engine->spectrum(size, left.data()));
        QVERIFY(!m_engine->spectrumStereo(size, left.data(), right.data()));
        QVERIFY(untouched(left) && untouched(right));
    }
    // Each step doubles the number of values: size 1 gives 128, size 4 gives 1024 and size 7 gives
    // 8192.
    QVERIFY(m_engine->spectrum(7, left.data()));
    QVERIFY(std::all_of(left.begin() + 8192, left.end(), [](float x) { return x == Canary; }));
    m_engine->stop();
}

void TestKcBassEngineSound::spectrumStereoPerChannel()
{
    QVERIFY(openAndWait(file("split.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(300));
    std::vector<float> left(128 + 8, Canary), right(128 + 8, Canary);
    // With 128 values a bin is 44100 / 256 = 172.27 Hz wide. The left tone falls at 2.55, between
    // two bins, so either may win; the right one falls at 5.1.
    QVERIFY(m_engine->spectrumStereo(1, left.data(), right.data()));
    const int l = int(std::max_element(left.begin(), left.begin() + 128) - left.begin());
    const int r = int(std::max_element(right.begin(), right.begin() + 128) - right.begin());
    QVERIFY2(l == 2 || l == 3, qPrintable(QString::number(l))); // 440 / 172.27 Hz
    QVERIFY2(std::abs(r - 5) <= 1, qPrintable(QString::number(r)));
    QCOMPARE(left[128], Canary);
    QCOMPARE(right[128], Canary);
    m_engine->stop();
}

void TestKcBassEngineSound::spectrumStereoOnSixChannels()
{
    // Six transforms come back from the library; only the first two reach the
    // caller's arrays, and nothing beyond them.
    QVERIFY(openAndWait(file("six.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(300));
    std::vector<float> left(1024 + 64, Canary), right(1024 + 64, Canary);
    QVERIFY(m_engine->spectrumStereo(4, left.data(), right.data()));
    // 1000 / 21.533 is 46.4 and 1500 / 21.533 is 69.7, so the peaks belong in bins 46 and 70.
    QCOMPARE(int(std::max_element(left.begin(), left.begin() + 1024) - left.begin()), qRound(1000 / 21.533));
    QCOMPARE(int(std::max_element(right.begin(), right.begin() + 1024) - right.begin()),
             qRound(1500 / 21.533));
    QVERIFY(std::all_of(left.begin() + 1024, left.end(), [](float x) { return x == Canary; }));
    QVERIFY(std::all_of(right.begin() + 1024, right.end(), [](float x) { return x == Canary; }));
    // The eight extra elements start as 7 and must still be 7 after 512 values per channel were
    // asked for.
    std::vector<short> l16(512 + 8, 7), r16(512 + 8, 7);
    QVERIFY(m_engine->waveDataStereo16(512, l16.data(), r16.data()));
    QCOMPARE(l16[512], short(7));
    QCOMPARE(r16[512], short(7));
    m_engine->stop();
}

void TestKcBassEngineSound::levelsAndWaveData()
{
    QCOMPARE(m_engine->levels(), qMakePair(0, 0)); // no stream
    QVERIFY(openAndWait(file("two.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(300));
    // Levels run up to 100 for full scale, so the tone of amplitude 0.5 has to read about 50 on
    // both sides.
    const QPair<int, int> both = m_engine->levels();
    QVERIFY2(std::abs(both.first - 50) <= 2 && std::abs(both.second - 50) <= 2,
             qPrintable(QString("%1 %2").arg(both.first).arg(both.second)));
    QVERIFY(openAndWait(file("left.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(300));
    const QPair<int, int> left = m_engine->levels();
    QVERIFY(std::abs(left.first - 50) <= 2 && left.second <= 1);

    QVERIFY(openAndWait(file("split.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(300));
    std::vector<float> l(1024), r(1024);
    QVERIFY(m_engine->waveDataStereoFloat(1024, l.data(), r.data()));
    // 1024 samples are about 23 ms and do not hold whole periods of either tone, hence the wide
    // limits; they still tell clearly which tone is on which channel.
    QVERIFY(goertzel(l.data(), 1024, 440) > 0.3 && goertzel(l.data(), 1024, 880) < 0.1);
    QVERIFY(goertzel(r.data(), 1024, 880) > 0.3 && goertzel(r.data(), 1024, 440) < 0.1);
    std::vector<float> interleaved(2048);
    // The count is of values, not frames: 2048 interleaved values are 1024 frames of two channels.
    QVERIFY(m_engine->waveDataFloat(2048, interleaved.data()));
    std::vector<short> shorts(2048);
    QVERIFY(m_engine->waveData16(2048, shorts.data()));
    // Amplitude 0.5 is about 16384 in 16 bits, and the stretch holds several periods, so its
    // highest value must be well above 10000.
    QVERIFY(*std::max_element(shorts.begin(), shorts.end()) > 10000);
    m_engine->stop();
    QVERIFY(!m_engine->waveDataFloat(2048, interleaved.data()));
}

void TestKcBassEngineSound::echoRepeatsAfterHalfASecond()
{
    m_engine->stop();
    QVERIFY(m_engine->setEffectValue(EffectEcho, 50));
    // Like the equalizer, the effect is remembered although the call returns false without a
    // stream; the recording on the next line must already have the echo.
    QVERIFY(!m_engine->setEffectEnabled(EffectEcho, true)); // no stream yet
    const auto wet = record(file("click.wav"), "echo.wav");
    QVERIFY(m_engine->setEffectEnabled(EffectEcho, false));
    QVERIFY(!wet.empty());
    const int click = 4410;
    int repeat = click + 1;
    // Looks for the loudest left-channel sample after the click. Samples are interleaved, so frame
    // i is at index 2 * i.
    for (int i = click + 1; i < int(wet.size() / 2); ++i)
        if (std::abs(wet[2 * i]) > std::abs(wet[2 * repeat]))
            repeat = i;
    // The repeat is expected 22050 frames after the click, near frame 26460, give or take 5 ms or
    // 220 frames.
    QVERIFY2(std::abs(repeat - click - Rate / 2) <= Rate * 5 / 1000,
             qPrintable(QString::number(repeat - click)));
    // The ratio keeps its sign, so an inverted repeat also fails: its logarithm is not a number
    // and the comparison below is false.
    const double level = decibels(double(wet[2 * repeat]) / wet[2 * click]);
    QVERIFY2(std::abs(level + 6) <= 3, qPrintable(QString::number(level)));
}

void TestKcBassEngineSound::effectsChangeAndRestore_data()
{
    QTest::addColumn<int>("effect");
    QTest::newRow("chorus") << int(EffectChorus);
    QTest::newRow("distortion") << int(EffectDistortion);
    QTest::newRow("echo") << int(EffectEcho);
    QTest::newRow("flanger") << int(EffectFlanger);
    QTest::newRow("reverb") << int(EffectReverb);
}

void TestKcBassEngineSound::effectsChangeAndRestore()
{
    QFETCH(int, effect);
    const auto dry = kctest::readWave(file("clicks.wav")).samples;
    // Enabled before the stream: the new stream receives it.
    m_engine->stop();
    QVERIFY(!m_engine->setEffectEnabled(effect, true));
    QVERIFY(openAndWait(file("clicks.wav")));
    QFile capture(file("fx.wav"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&capture));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(700));
    const int heardBefore = m_engine->position(UnitMilliseconds);
    QVERIFY(m_engine->setEffectEnabled(effect, false));
    const int heardAfter = m_engine->position(UnitMilliseconds);
    QVERIFY(pollUntilEnd());
    m_engine->stopCapture();
    const auto wet = kctest::readWave(file("fx.wav")).samples;
    // An effect must not lengthen or shorten the recording; the loops below also depend on equal
    // sizes.
    QCOMPARE(wet.size(), dry.size());
    // Frames up to the position heard before the call were surely mixed with the effect on, so the
    // comparison stops there. At 700 ms that is frame 30870.
    const int cut = Rate * heardBefore / 1000;
    double difference = 0, level = 0;
    for (int i = 0; i < 2 * cut; ++i) {
        difference += double(wet[i] - dry[i]) * (wet[i] - dry[i]);
        level += double(dry[i]) * dry[i];
        QVERIFY(std::abs(wet[i]) < 32767); // bounded, no wrap-around
    }
    // The difference is taken relative to the level of the dry signal. More than -30 dB, about 3
    // percent, is needed to count as a change one can hear and not as rounding.
    QVERIFY2(decibels(std::sqrt(difference / level)) > -30, qPrintable(QString::number(difference / level)));
    // The dry signal is back within the mixer's lead after the call.
    int restored = int(wet.size()) / 2;
    while (restored > 0 && wet[2 * (restored - 1)] == dry[2 * (restored - 1)] &&
           wet[2 * (restored - 1) + 1] == dry[2 * (restored - 1) + 1])
        --restored;
    // Allows 200 ms, 8820 frames, after the position read once the call had returned, for sound
    // that was already mixed.
    const int restoredBy = Rate * heardAfter / 1000 + Rate / 5;
    QVERIFY2(restored <= restoredBy, qPrintable(QString("%1 > %2").arg(restored).arg(restoredBy)));
}

void TestKcBassEngineSound::unsupportedEffectLeavesTheOthers()
{
    m_engine->stop();
    QVERIFY(!m_engine->setEffectValue(EffectPitch, 50));
    // Switching off an effect that is not on counts as success, unlike switching one on without a
    // stream.
    QVERIFY(m_engine->setEffectEnabled(EffectReverb, false));
    QVERIFY(!m_engine->setEffectEnabled(EffectReverb, true));
    // Both effects are now stored as enabled. Opening the next stream must get past the one that
    // cannot be applied and still apply the reverb.
    QVERIFY(!m_engine->setEffectEnabled(EffectPitch, true));
    const auto dry = kctest::readWave(file("clicks.wav")).samples;
    const auto wet = record(file("clicks.wav"), "pitch.wav");
    QCOMPARE(wet.size(), dry.size());
    QVERIFY(wet != dry); // the reverb is there
    QVERIFY(m_engine->setEffectEnabled(EffectPitch, false));
    QVERIFY(m_engine->setEffectEnabled(EffectReverb, false));
    // With both effects off again the recording must equal the file sample for sample, so nothing
    // of them may be left in the engine.
    QCOMPARE(record(file("clicks.wav"), "dry.wav"), dry);
}

void TestKcBassEngineSound::captureWholeTrack()
{
    QVERIFY(openAndWait(file("two.wav")));
    QFile capture(file("whole.wav"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&capture));
    QVERIFY(m_engine->isCapturing());
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilEnd());
    // Here false means that there was nothing left to stop, not that the recording failed: the
    // file is complete, as the checks below show.
    QVERIFY(!m_engine->stopCapture()); // ended with the stream
    QVERIFY(!m_engine->isCapturing());
    QVERIFY(capture.isOpen()); // the caller closes it
    capture.close();
    const kctest::WaveFile whole = kctest::readWave(file("whole.wav"));
    QCOMPARE(whole.channels, quint16(2));
    // 2 seconds of 44100 frames with 2 channels and 2 bytes per sample make 352800 bytes.
    QCOMPARE(whole.samples.size() * 2, size_t(352800));
    // Equality to the last bit holds because equalizer, preamp and effects are neutral at this
    // point, so earlier tests must have put them back.
    QVERIFY(whole.samples == kctest::readWave(file("two.wav")).samples);
}

void TestKcBassEngineSound::captureStoppedEarly()
{
    QVERIFY(openAndWait(file("two.wav")));
    QFile capture(file("early.wav"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&capture));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(1000));
    const int heardBefore = m_engine->position(UnitMilliseconds);
    QVERIFY(m_engine->stopCapture());
    const int heardAfter = m_engine->position(UnitMilliseconds);
    QVERIFY(!m_engine->isCapturing());
    const auto data = kctest::readWave(file("early.wav")).samples;
    // What was mixed when the capture stopped: at least what had been heard,
    // at most the mixer's lead beyond what was heard once it stopped.
    const int recorded = int(data.size() / 2 * 1000 / Rate);
    QVERIFY2(
        recorded >= heardBefore - 1 && recorded <= heardAfter + 300,
        qPrintable(
            QString("%1 ms recorded, %2 ms to %3 ms heard").arg(recorded).arg(heardBefore).arg(heardAfter)));
    m_engine->stop();
}

// A stop of playback ends the recording with its stream; the player's stop
// of the capture afterwards finds nothing to stop and logs no error.
void TestKcBassEngineSound::captureEndedByAStop()
{
    QVERIFY(openAndWait(file("two.wav")));
    QFile capture(file("stopped.wav"));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&capture));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(500));
    m_engine->stop();
    // Static because the message handler has to be a plain function pointer, so the lambda cannot
    // capture a local list. It is cleared since a static keeps its content between calls.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    // The engine still reports a capture after its stream is gone, until stopCapture() is called
    // and tidies up.
    QVERIFY(m_engine->isCapturing());
    const bool stopped = m_engine->stopCapture();
    // The old handler returns before the checks below, since a failing one leaves the function at
    // once.
    qInstallMessageHandler(previous);
    QVERIFY(!stopped);
    QCOMPARE(logged, QStringList());
    QVERIFY(!m_engine->isCapturing());
    QVERIFY(!kctest::readWave(file("stopped.wav")).samples.empty());
}

void TestKcBassEngineSound::secondCaptureStopsTheFirst()
{
    // The GUI reuses its temporary file: a second start on the same path must
    // not leave two writers on it.
    QVERIFY(openAndWait(file("two.wav")));
    QFile first(file("reused.wav"));
    QVERIFY(first.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&first));
    QVERIFY(m_engine->play());
    QVERIFY(pollUntilHeard(500));
    QFile second(file("reused.wav"));
    // Opening for writing empties the file while the first capture is still running on it, which
    // is the situation the second start has to sort out.
    QVERIFY(second.open(QIODevice::WriteOnly));
    QVERIFY(m_engine->startCapture(&second));
    // The engine closes the first file itself here, while a capture that ends normally leaves its
    // file open for the caller.
    QVERIFY(!first.isOpen());
    // Waits relative to the current position, as playback did not stop, so that the second
    // recording has something in it.
    QVERIFY(pollUntilHeard(m_engine->position(UnitMilliseconds) + 300));
    QVERIFY(m_engine->stopCapture());
    const auto data = kctest::readWave(file("reused.wav")).samples;
    QVERIFY(!data.empty());
    const auto source = kctest::readWave(file("two.wav")).samples;
    // The second recording starts somewhere in the source and follows it.
    const auto at = std::search(source.begin(), source.end(), data.begin(), data.begin() + 64);
    QVERIFY(at != source.end());
    QVERIFY(std::equal(data.begin(), data.end(), at));
    m_engine->stop();
}

void TestKcBassEngineSound::captureRefusals()
{
    QVERIFY(!m_engine->stopCapture());
    QVERIFY(openAndWait(file("two.wav")));
    QFile closed(file("closed.wav"));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // Three devices that must be refused: a file that was never opened, an open device that is not
    // a file, and no device.
    QVERIFY(!m_engine->startCapture(&closed));
    QVERIFY(!m_engine->startCapture(&buffer));
    QVERIFY(!m_engine->startCapture(nullptr));
    QVERIFY(!m_engine->isCapturing());
    QVERIFY(buffer.isOpen()); // not closed by a failed start
    QFile open(file("open.wav"));
    QVERIFY(open.open(QIODevice::WriteOnly));
    // From here on the file is fine and open, so the two refusals that follow can come just from
    // the missing stream and the released engine.
    m_engine->stop();
    QVERIFY(!m_engine->startCapture(&open)); // no stream
    QVERIFY(open.isOpen());
    QVERIFY(m_engine->release());
    QVERIFY(!m_engine->startCapture(&open)); // released
    QVERIFY(!m_engine->isCapturing());
    // Later tests use the same engine, so it has to be brought back after the release.
    QVERIFY(m_engine->init());
}

void TestKcBassEngineSound::captureFailuresAreLogged_data()
{
    QTest::addColumn<QString>("target"); // in the test folder unless absolute
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("warning");
    // A file-size limit stands in for a disk that fills while it records.
    QTest::newRow("disk fills") << "fills.wav" << true << "";
    // /dev/full takes no byte, not even the header.
    QTest::newRow("full disk") << "/dev/full" << false
                               << "cannot record into /dev/full: No space left on device";
    // The folder of this target is removed after the file has been opened, so the path leads
    // nowhere when the capture starts.
    QTest::newRow("cannot create") << "gone/x.wav" << false
                                   << "cannot record into .*/gone/x.wav: No such file or directory";
}

// A file that cannot be made is one warning naming it and the reason; a
// failure while recording is told to the player once, with the reason, and
// the file keeps what was written; the engine stays usable.
void TestKcBassEngineSound::captureFailuresAreLogged()
{
    QFETCH(QString, target);
    QFETCH(bool, starts);
    QFETCH(QString, warning);
    QVERIFY(openAndWait(file("two.wav")));
    QVERIFY(QDir().mkpath(file("gone")));
    const QString path = target.startsWith(QLatin1Char('/')) ? target : file(target);
    QFile capture(path);
    QVERIFY(capture.open(QIODevice::WriteOnly));
    // This must come after the open above, which needs the folder. The device stays open, yet the
    // start is expected to fail on the missing path, so an open device alone is not enough.
    QVERIFY(QDir(file("gone")).removeRecursively());
    QSignalSpy failed(&m_engine->connector, &KcSoundEngineConnector::captureFailed);
    // The expected message has to be announced before it is logged; Qt Test then fails the test if
    // it never comes.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    {
        // Room for a 44-byte header and 40000 bytes of sound, 10000 frames or about 227 ms. The
        // 600 ms waited for below are well past the point where writing fails.
        const FileSizeLimit limit(44 + 40000);
        QCOMPARE(m_engine->startCapture(&capture), starts);
        if (starts) {
            QVERIFY(m_engine->play());
            QVERIFY(pollUntilHeard(600));
            m_engine->stopCapture();
        }
    }
    QVERIFY(!m_engine->isCapturing());
    m_engine->stop();
    // Just a failure during recording is signalled; a refused start is told by its return value
    // and the warning.
    QCOMPARE(failed.size(), starts ? 1 : 0);
    if (starts) {
        // The reason is "file too large" because a size limit stands in for the full disk.
        QCOMPARE(failed.first().first().toString(), qt_error_string(EFBIG));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(bytes.size(), 44 + 40000);
        // The header must fit what was really written even though the recording broke off: the
        // field at offset 4 is the file size less 8, 40036, and the one at offset 40 is the number
        // of sound bytes, 40000.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(40000));
    }
}

QTEST_MAIN(TestKcBassEngineSound)
#include "tst_kcbassenginesound.moc"
