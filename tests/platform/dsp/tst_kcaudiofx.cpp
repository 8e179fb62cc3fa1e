// Effects, spectra, levels and capture through the audio library's calls on
// the silent device: what the chain makes is what is recorded and analysed.

#include "platform/audio/dsp/kcaudiodata.h"
#include "platform/audio/dsp/kcaudioencode.h"
#include "platform/audio/dsp/kcaudiofx.h"
#include "platform/audio/dsp/kcwavefile.h"
#include "platform/audio/kcaudio.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/wavereading.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
// Writes known signals to WAVE files, plays them through the audio library and compares what the
// capture, spectrum and level calls give with what went in. initTestCase starts the library once
// for all tests, writes the files and keeps the samples of two.wav in m_source, which the capture
// tests compare with. Each test opens its own streams, so no effect or capture carries over to the
// next. Playback runs on its own while the test polls the position, and a recording is read only
// after its capture or its stream has ended.
constexpr int Rate = 44100;
// Fills a buffer before a spectrum call, to show which values the call left alone. A magnitude is
// never negative, so no real result can look like it.
constexpr float Canary = -777.0f;

using Signal = std::function<float(int frame, int channel)>;

// Writes seconds of a 16-bit stereo WAVE whose samples are signal rounded to
// 16 bits, and answers those samples.
std::vector<int16_t> writeWave(const QString &path, double seconds, const Signal &signal)
{
    const int frames = static_cast<int>(std::lround(seconds * Rate));
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    std::vector<int16_t> exact(samples.size());
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            // Scaling by 32767 keeps a signal of 1.0 inside int16_t, where 32768 would not fit.
            exact[2 * i + c] = static_cast<int16_t>(std::lround(signal(i, c) * 32767.0));
            // Dividing a 16-bit number by a power of two is exact in a float, so the writer gets
            // the very value kept in exact: a signal of 0.5 gives 16383.5, rounded to 16384, and
            // is written as 0.5.
            samples[2 * i + c] = exact[2 * i + c] / 32768.0f;
        }
    KcWaveFile file;
    file.open(path.toStdString(), Rate, 2);
    file.write(samples.data(), frames);
    file.finish();
    return exact;
}

Signal tone(double frequency, double amplitude)
{
    // Captures by value, because the returned function outlives the parameters. Both channels get
    // the same tone.
    return [=](int i, int) { return amplitude * std::sin(2 * std::numbers::pi * frequency * i / Rate); };
}

double seconds(HSTREAM stream)
{
    return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
}

// Waits until the stream has played past `at` seconds or has been freed;
// false when neither came within the wait. A loaded machine may start and
// play it late, so the wait is for the position, not for a time.
bool waitUntilPlayed(HSTREAM stream, double at)
{
    QElapsedTimer timer;
    timer.start();
    // Either way out of this loop gives true, so a caller that needs the stream alive has to find
    // that out from its next calls.
    while (BASS_ChannelGetPosition(stream, BASS_POS_BYTE) != QWORD(-1) && seconds(stream) <= at) {
        if (timer.elapsed() > kctest::waitMs(30000))
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool waitUntilFreed(HSTREAM stream)
{
    // No position is past infinity, so the wait ends when the handle dies or the time runs out.
    // The stream therefore needs BASS_STREAM_AUTOFREE; without it this would end in false.
    return waitUntilPlayed(stream, std::numeric_limits<double>::infinity());
}
} // namespace

class TestKcAudioFx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void effectCalls();
    void effectParameterRefusals();
    void equalizerBandRules();
    void captureWholeTrack();
    void captureStoppedEarlyAndRefusals();
    void captureCompleteWhenStopFreesTheStream();
    void equalizerAndPreampOnTheCapture();
    void spectrumAndLevelsWhilePlaying();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Without flags the stream lives until BASS_StreamFree; the tests that wait for its end, or
    // let a stop free it, pass BASS_STREAM_AUTOFREE.
    HSTREAM open(const QString &name, DWORD flags = 0)
    {
        return BASS_StreamCreateFile(0, file(name).toUtf8().constData(), 0, 0, flags);
    }

    QTemporaryDir m_dir;
    // The samples of two.wav, left and right in turn: 88200 frames, 176400 values.
    std::vector<int16_t> m_source;
};

void TestKcAudioFx::initTestCase()
{
    // The output runs at the rate of the files, so two.wav is not resampled and its recording can
    // be compared sample for sample.
    QVERIFY(BASS_Init(-1, Rate, 0, nullptr, nullptr));
    // The channels carry different tones, 440 Hz left and 660 Hz right, so swapped or mixed
    // channels would show. The peak stays within 0.5, far from clipping.
    m_source = writeWave(file("two.wav"), 2.0, [](int i, int c) {
        return 0.4 * std::sin(2 * std::numbers::pi * (c ? 660 : 440) * i / Rate) + 0.1 * std::sin(i * 0.37);
    });
    // 0.063 is about -24 dBFS. That leaves room for the gains of equalizerAndPreampOnTheCapture:
    // 0.063 raised by 18 dB is 0.50 and by 6 dB is 0.13, together below full scale.
    writeWave(file("tones.wav"), 1.5, [](int i, int) {
        return 0.063 * std::sin(2 * std::numbers::pi * 100 * i / Rate) +
               0.063 * std::sin(2 * std::numbers::pi * 1200 * i / Rate);
    });
    // The frequency is the exact centre of bin 48 of a 2048-point transform: 48 * 44100 / 2048 =
    // 1033.59375 Hz. The peak then falls in one known bin at its full height.
    writeWave(file("bin48.wav"), 3.0, tone(1033.59375, 0.5));
    KcWaveFile low;
    QVERIFY(low.open(file("low.wav").toStdString(), 22050, 2));
    // One second of stereo silence; equalizerBandRules needs this file for its rate, not for its
    // sound.
    const std::vector<float> silence(2 * 22050, 0.0f);
    QVERIFY(low.write(silence.data(), 22050));
    QVERIFY(low.finish());
}

void TestKcAudioFx::cleanupTestCase()
{
    BASS_Free();
}

void TestKcAudioFx::effectCalls()
{
    const HSTREAM a = open("two.wav");
    const HSTREAM b = open("two.wav");
    QVERIFY(a && b);
    QCOMPARE(BASS_ChannelSetFX(a, 999, 0), HFX(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    // A number that no stream has been given.
    QCOMPARE(BASS_ChannelSetFX(0xFFFFFF, BASS_FX_DX8_ECHO, 0), HFX(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    const HFX echo = BASS_ChannelSetFX(a, BASS_FX_DX8_ECHO, 4);
    const HFX reverb = BASS_ChannelSetFX(a, BASS_FX_DX8_REVERB, 64);
    QVERIFY(echo && reverb && echo != reverb);
    BASS_DX8_ECHO echoBlock{};
    QVERIFY(BASS_FXGetParameters(echo, &echoBlock));
    // Nothing has been set yet, so these are the defaults, read into a block that was zeroed.
    QCOMPARE(echoBlock.feedback, 50.0f);
    BASS_DX8_REVERB reverbBlock{};
    QVERIFY(BASS_FXGetParameters(reverb, &reverbBlock));
    QCOMPARE(reverbBlock.reverbTime, 1000.0f);

    // An effect of another channel, or a DSP procedure, is not this
    // channel's effect.
    QVERIFY(!BASS_ChannelRemoveFX(b, echo));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    const HDSP dsp = BASS_ChannelSetDSP(
        a, [](HDSP, DWORD, void *, DWORD, void *) {}, nullptr, 0);
    QVERIFY(!BASS_FXSetParameters(dsp, &echoBlock));
    QVERIFY(!BASS_ChannelRemoveFX(a, dsp));
    // The removal through the DSP call succeeds, which shows that the refused effect calls left
    // the procedure in place.
    QVERIFY(BASS_ChannelRemoveDSP(a, dsp));

    QVERIFY(BASS_FXReset(echo));
    // A channel handle is taken here as well as an effect handle.
    QVERIFY(BASS_FXReset(a));
    QVERIFY(BASS_ChannelRemoveFX(a, echo));
    QVERIFY(!BASS_ChannelRemoveFX(a, echo));
    QVERIFY(!BASS_FXGetParameters(echo, &echoBlock));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    // A freed stream's effects are gone, and new handles are new numbers.
    QVERIFY(BASS_StreamFree(a));
    // The reverb was never removed by hand, so its handle can only have died with the stream.
    QVERIFY(!BASS_FXSetParameters(reverb, &reverbBlock));
    QVERIFY(!BASS_ChannelRemoveFX(b, reverb));
    const HFX fresh = BASS_ChannelSetFX(b, BASS_FX_DX8_REVERB, 64);
    QVERIFY(fresh != reverb && fresh != echo);
    QVERIFY(BASS_StreamFree(b));
}

void TestKcAudioFx::effectParameterRefusals()
{
    const HSTREAM stream = open("two.wav");
    const HFX flanger = BASS_ChannelSetFX(stream, BASS_FX_DX8_FLANGER, 8);
    BASS_DX8_FLANGER block{};
    QVERIFY(BASS_FXGetParameters(flanger, &block));
    QCOMPARE(block.feedback, -50.0f);
    QCOMPARE(block.depth, 100.0f);
    block.feedback = -100; // past the range
    QVERIFY(!BASS_FXSetParameters(flanger, &block));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    // Reading back shows that the refused block changed nothing, and it refills the local block,
    // so the next set differs in the feedback alone.
    QVERIFY(BASS_FXGetParameters(flanger, &block));
    QCOMPARE(block.feedback, -50.0f);
    block.feedback = 98;
    QVERIFY(BASS_FXSetParameters(flanger, &block));
    // A call that succeeds resets the error code, so the earlier refusal does not linger.
    QCOMPARE(BASS_ErrorGetCode(), BASS_OK);
    QVERIFY(!BASS_FXSetParameters(flanger, nullptr));
    const HFX volume = BASS_ChannelSetFX(stream, BASS_FX_BFX_VOLUME, 100);
    BASS_BFX_VOLUME level{0, 2.0f};
    QVERIFY(BASS_FXSetParameters(volume, &level));
    level.volume = -1;
    QVERIFY(!BASS_FXSetParameters(volume, &level));
    QVERIFY(BASS_StreamFree(stream));
}

void TestKcAudioFx::equalizerBandRules()
{
    const HSTREAM stream = open("two.wav");
    const HFX eq = BASS_ChannelSetFX(stream, BASS_FX_BFX_PEAKEQ, 0);
    BASS_BFX_PEAKEQ band{};
    band.band = 9;
    QVERIFY(!BASS_FXGetParameters(eq, &band)); // never set
    band = {9, 0.6f, 0.0f, 1200.0f, 12.0f, BASS_BFX_CHANALL};
    QVERIFY(BASS_FXSetParameters(eq, &band));
    // Half the rate itself is already too high: 44100 / 2 = 22050.
    band.centre = 22050; // half of the stream's rate
    QVERIFY(!BASS_FXSetParameters(eq, &band));
    // A fresh block with nothing but the band number filled in, so the values checked below must
    // come from the effect. They are still those of the accepted set.
    BASS_BFX_PEAKEQ read{};
    read.band = 9;
    QVERIFY(BASS_FXGetParameters(eq, &read));
    QCOMPARE(read.centre, 1200.0f);
    QCOMPARE(read.gain, 12.0f);
    QVERIFY(BASS_StreamFree(stream));

    // At 22050 Hz the two top bands (14 and 20 kHz) lie above half the rate:
    // they are refused and stay flat, the others are taken.
    const HSTREAM low = open("low.wav");
    const HFX lowEq = BASS_ChannelSetFX(low, BASS_FX_BFX_PEAKEQ, 0);
    const float centres[18] = {55,   77,   110,  156,  220,  311,  440,   622,   880,
                               1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
    for (int b = 0; b < 18; ++b) {
        const BASS_BFX_PEAKEQ lowBand{b, 0.6f, 0.0f, centres[b], 15.0f, BASS_BFX_CHANALL};
        // Half the rate is 11025 Hz: index 15 at 10000 Hz is taken, index 16 at 14000 Hz is not.
        QCOMPARE(bool(BASS_FXSetParameters(lowEq, &lowBand)), b < 16);
    }
    QVERIFY(BASS_StreamFree(low));
}

void TestKcAudioFx::captureWholeTrack()
{
    // A 2.000 s track recorded from before play to its natural end: exactly
    // 352800 data bytes, equal to the source sample for sample, complete once
    // the stream is gone.
    const HSTREAM stream = open("two.wav", BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    const QString path = file("whole.wav");
    // Started before play, so that the first sample is in the recording.
    QVERIFY(BASS_Encode_Start(stream, path.toUtf8().constData(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE,
                              nullptr, nullptr));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QVERIFY(waitUntilFreed(stream));
    const auto data = kctest::readWave(path).samples;
    // 2.0 s * 44100 frames * 2 channels * 2 bytes = 352800.
    QCOMPARE(data.size() * 2, size_t(352800));
    QVERIFY(data == m_source);
    QVERIFY(!BASS_Encode_StopEx(stream, 1)); // it ended with the stream
}

void TestKcAudioFx::captureStoppedEarlyAndRefusals()
{
    const HSTREAM stream = open("two.wav", BASS_STREAM_AUTOFREE);
    QVERIFY(!BASS_Encode_StopEx(stream, 1));
    // BASS_ENCODE_PCM is missing here, and no other kind of capture is available. This refusal and
    // the two after it must leave no capture behind on the stream.
    QCOMPARE(
        BASS_Encode_Start(stream, file("x.wav").toUtf8().constData(), BASS_ENCODE_AUTOFREE, nullptr, nullptr),
        HENCODE(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
    QCOMPARE(
        BASS_Encode_Start(stream, file("no/dir.wav").toUtf8().constData(), BASS_ENCODE_PCM, nullptr, nullptr),
        HENCODE(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_CREATE);
    QCOMPARE(
        BASS_Encode_Start(0xFFFFFF, file("y.wav").toUtf8().constData(), BASS_ENCODE_PCM, nullptr, nullptr),
        HENCODE(0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    const QString path = file("early.wav");
    QVERIFY(BASS_Encode_Start(stream, path.toUtf8().constData(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE,
                              nullptr, nullptr));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QVERIFY(waitUntilPlayed(stream, 0.8));
    // The position is read on both sides of the stop, because playback goes on during the call and
    // the moment of the stop lies somewhere between the two.
    const double heardBefore = seconds(stream);
    QVERIFY(BASS_Encode_StopEx(stream, 1));
    const double heardAfter = seconds(stream);
    QVERIFY(!BASS_Encode_StopEx(stream, 1));
    const auto data = kctest::readWave(path).samples;
    // What was mixed when the capture stopped: at least what had been heard,
    // at most the device's queue ahead of what was heard once it stopped.
    const double recorded = data.size() / 2.0 / Rate;
    // The mix runs ahead of what is heard, so the recording may be longer than the heard time.
    // With 0.81 s heard before and 0.82 s after, anything from 0.81 s to just under 1.12 s passes.
    QVERIFY2(recorded >= heardBefore && recorded < heardAfter + 0.3,
             qPrintable(QStringLiteral("%1 s recorded, %2 s to %3 s heard")
                            .arg(recorded)
                            .arg(heardBefore)
                            .arg(heardAfter)));
    // Compares as many samples as were recorded: the recording must be the beginning of the
    // source, with nothing dropped or altered.
    QVERIFY(std::equal(data.begin(), data.end(), m_source.begin()));
    QVERIFY(BASS_ChannelStop(stream));
}

void TestKcAudioFx::captureCompleteWhenStopFreesTheStream()
{
    const HSTREAM stream = open("two.wav", BASS_STREAM_AUTOFREE);
    const QString path = file("stopped.wav");
    QVERIFY(BASS_Encode_Start(stream, path.toUtf8().constData(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE,
                              nullptr, nullptr));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QVERIFY(waitUntilPlayed(stream, 0.1));
    QVERIFY(BASS_ChannelStop(stream));
    // No waiting: the header is final when the stop returns.
    const auto data = kctest::readWave(path).samples;
    // Needed because std::equal is true for an empty range, so an empty recording would pass the
    // next check.
    QVERIFY(!data.empty());
    QVERIFY(std::equal(data.begin(), data.end(), m_source.begin()));
}

void TestKcAudioFx::equalizerAndPreampOnTheCapture()
{
    // 100 Hz and 1200 Hz at -24 dBFS; band 1200 Hz at +12 dB and a +6 dB
    // pre-amplification: +18 dB and +6 dB on the recording.
    const HSTREAM stream = open("tones.wav", BASS_STREAM_AUTOFREE);
    const HFX eq = BASS_ChannelSetFX(stream, BASS_FX_BFX_PEAKEQ, 0);
    const float centres[18] = {55,   77,   110,  156,  220,  311,  440,   622,   880,
                               1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
    for (int b = 0; b < 18; ++b) {
        // Index 9 is the 1200 Hz band, the one that is raised; the others are set flat at 0 dB.
        BASS_BFX_PEAKEQ band{b, 0.6f, 0.0f, centres[b], b == 9 ? 12.0f : 0.0f, BASS_BFX_CHANALL};
        QVERIFY(BASS_FXSetParameters(eq, &band));
    }
    const HFX preamp = BASS_ChannelSetFX(stream, BASS_FX_BFX_VOLUME, 100);
    // The volume is a factor, not decibels: 10^(6/20) is about 1.995.
    BASS_BFX_VOLUME gain{0, std::pow(10.0f, 6.0f / 20)};
    QVERIFY(BASS_FXSetParameters(preamp, &gain));
    const QString path = file("eq.wav");
    // Without BASS_ENCODE_AUTOFREE this time; the file must still be complete once the stream has
    // ended.
    QVERIFY(BASS_Encode_Start(stream, path.toUtf8().constData(), BASS_ENCODE_PCM, nullptr, nullptr));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QVERIFY(waitUntilFreed(stream));
    const auto data = kctest::readWave(path).samples;
    QCOMPARE(int(data.size()), int(1.5 * Rate) * 2);
    for (int c = 0; c < 2; ++c) {
        // Dividing by the amplitude written to the file leaves the gain: 0.50 / 0.063 is about
        // 7.9, or 18 dB. The 100 Hz tone lies far below the raised band, so it should show the
        // pre-amplification alone, about 2.0 or 6 dB.
        const double high =
            20 * std::log10(kctest::amplitude(data, 2, c, 1200, Rate / 2, Rate / 2, Rate) / 0.063);
        const double low =
            20 * std::log10(kctest::amplitude(data, 2, c, 100, Rate / 2, Rate / 2, Rate) / 0.063);
        QVERIFY2(std::abs(high - 18.0) < 0.5, qPrintable(QString::number(high)));
        QVERIFY2(std::abs(low - 6.0) < 0.3, qPrintable(QString::number(low)));
    }
}

void TestKcAudioFx::spectrumAndLevelsWhilePlaying()
{
    const HSTREAM stream = open("bin48.wav", BASS_STREAM_AUTOFREE);
    // Room for 1024 bins of two channels, and eight values more to catch a write past the end.
    std::vector<float> values(2 * 1024 + 8, Canary);
    // Nothing heard yet: zeros, not garbage.
    QCOMPARE(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT2048), DWORD(1024 * 4));
    // The stream exists but has not played, which is a valid question with a silent answer; after
    // the stop at the end of this test the same call fails instead.
    QVERIFY(std::all_of(values.begin(), values.begin() + 1024, [](float v) { return v == 0.0f; }));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    // A whole transform of the tone heard.
    QVERIFY(waitUntilPlayed(stream, 0.2));
    std::fill(values.begin(), values.end(), Canary);
    QCOMPARE(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT2048), DWORD(1024 * 4));
    QCOMPARE(int(std::max_element(values.begin(), values.begin() + 1024) - values.begin()), 48);
    // A bin reads as the amplitude of its tone, here 0.5.
    QVERIFY(std::abs(values[48] - 0.5f) < 0.05f);
    // Without the individual flag both channels share one set of 1024 bins, so the value after
    // them stays untouched.
    QCOMPARE(values[1024], Canary);
    std::fill(values.begin(), values.end(), Canary);
    QCOMPARE(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT2048 | BASS_DATA_FFT_INDIVIDUAL),
             DWORD(2 * 1024 * 4));
    // With the individual flag the channels alternate within each bin: bin 48 is at 96 for the
    // left and 97 for the right.
    QVERIFY(std::abs(values[2 * 48] - 0.5f) < 0.05f && std::abs(values[2 * 48 + 1] - 0.5f) < 0.05f);
    QCOMPARE(values[2048], Canary);

    // Size codes past the last one write nothing.
    std::fill(values.begin(), values.end(), Canary);
    QCOMPARE(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT16384 + 1), DWORD(-1));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    QVERIFY(std::all_of(values.begin(), values.end(), [](float v) { return v == Canary; }));

    const DWORD level = BASS_ChannelGetLevel(stream);
    // The left level is in the low 16 bits and the right in the high ones, with 32768 as full
    // scale: 0.5 * 32768 = 16384.
    QVERIFY2(std::abs(int(level & 0xFFFF) - 16384) < 400, qPrintable(QString::number(level & 0xFFFF)));
    QVERIFY(std::abs(int(level >> 16) - 16384) < 400);
    QVERIFY(BASS_ChannelStop(stream));
    // The stop has freed the stream, so both calls now get a dead handle and answer -1.
    QCOMPARE(BASS_ChannelGetLevel(stream), DWORD(-1));
    QCOMPARE(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT2048), DWORD(-1));
}

QTEST_GUILESS_MAIN(TestKcAudioFx)
#include "tst_kcaudiofx.moc"
