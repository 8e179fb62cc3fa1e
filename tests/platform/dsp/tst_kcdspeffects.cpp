// The equalizer, volume and the five room effects as units: response,
// ranges and defaults, glides, and robustness against extreme settings.

#include "platform/audio/dsp/kcdenormalguard.h"
#include "platform/audio/dsp/kcdistortioneffect.h"
#include "platform/audio/dsp/kcechoeffect.h"
#include "platform/audio/dsp/kcmodulateddelayeffect.h"
#include "platform/audio/dsp/kcpeakequalizer.h"
#include "platform/audio/dsp/kcreverbeffect.h"
#include "platform/audio/dsp/kcvolumeeffect.h"
#include "tests/fixtures/wavereading.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
// Default sample rate of the tests. Its Nyquist limit of 22050 Hz is the first centre that
// equalizerRefusesBadBands expects to be refused.
constexpr int Rate = 44100;
// Used both as the block length given to prepare and as the default step of run, so a test that
// says nothing else feeds the units blocks of the size they were prepared for.
constexpr int Block = 512;

// Interleaved tone with the same sample in each channel; amplitude is the peak, not the RMS. The
// phase starts at zero on frame 0, so two tones built separately can be added sample by sample.
std::vector<float> sine(double frequency, double amplitude, int frames, int channels, int rate = Rate)
{
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] =
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    return out;
}

// The fixed seed gives the same samples on each run, so a failure can be repeated. generateDouble
// yields 0 up to but not including 1, which is mapped to -amplitude up to just under +amplitude.
std::vector<float> noise(int frames, int channels, float amplitude)
{
    QRandomGenerator random(7);
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (float &v : out)
        v = static_cast<float>((random.generateDouble() * 2 - 1) * amplitude);
    return out;
}

// Runs data through unit in blocks of `block` frames.
void run(KcDspUnit &unit, std::vector<float> &data, int channels, int block = Block)
{
    // The samples are interleaved, so data must hold a whole number of frames. The last block may
    // be shorter: 88200 frames in steps of 512 make 172 full blocks and one of 136. The output
    // replaces the input.
    const int frames = static_cast<int>(data.size()) / channels;
    for (int at = 0; at < frames; at += block)
        unit.process(data.data() + static_cast<size_t>(at) * channels, std::min(block, frames - at));
}

// Takes an amplitude ratio, so 2 gives about 6.02. A ratio of zero gives minus infinity and a
// negative one gives NaN; both fail the "abs(...) < tolerance" checks, which therefore also catch
// silence and flipped polarity.
double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

bool allFiniteWithin(const std::vector<float> &data, float bound)
{
    // The isfinite test can't be dropped in favour of the bound alone, because NaN > bound is
    // false and a NaN would pass.
    for (float v : data)
        if (!std::isfinite(v) || std::abs(v) > bound)
            return false;
    return true;
}

// Builds a band whose width comes from bandwidth, as q stays 0; with both at 0 the equalizer is
// expected to refuse it. channel is a bit mask: 2 means channel 1, and the default -1 has all bits
// set.
KcPeakEqBand band(int number, float centre, float gain, float bandwidth = 0.6f, int channel = -1)
{
    KcPeakEqBand b;
    b.band = number;
    b.bandwidth = bandwidth;
    b.q = 0;
    b.centre = centre;
    b.gain = gain;
    b.channel = channel;
    return b;
}

enum class Effect { Chorus, Distortion, Echo, Flanger, Reverb };

// Returns the unit with its default settings and unprepared, so the caller has to call prepare
// before process.
std::unique_ptr<KcDspUnit> makeEffect(Effect effect)
{
    switch (effect) {
    case Effect::Chorus:
        return std::make_unique<KcModulatedDelayEffect>(KcModulatedDelayEffect::Kind::Chorus);
    case Effect::Distortion:
        return std::make_unique<KcDistortionEffect>();
    case Effect::Echo:
        return std::make_unique<KcEchoEffect>();
    case Effect::Flanger:
        return std::make_unique<KcModulatedDelayEffect>(KcModulatedDelayEffect::Kind::Flanger);
    case Effect::Reverb:
        return std::make_unique<KcReverbEffect>();
    }
    // Reached only for a value outside the enumerators; the result is then a null pointer.
    return {};
}
} // namespace

// Lets Effect be the type of a test data column. The macro has to stand outside any namespace; the
// enum's name is still visible here because its namespace is unnamed.
Q_DECLARE_METATYPE(Effect)

class TestKcDspEffects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test itself: it fills the rows for the slot of the same name, which then runs once for each
    // row.
    void equalizerGainAtCentre_data();
    void equalizerGainAtCentre();
    void equalizerLeavesFarToneAlone();
    void equalizerRefusesBadBands_data();
    void equalizerRefusesBadBands();
    void equalizerGlidesWithoutJump();
    void equalizerChannelMask();
    void equalizerRecoversFromNonFiniteInput();
    void volumeScalesChosenChannels();
    void effectDefaults();
    void effectRanges_data();
    void effectRanges();
    void effectsChangeSignalAndStayBounded_data();
    void effectsChangeSignalAndStayBounded();
    void echoRepeatsAfterDelay();
    void echoPanDelayAlternates();
    void extremeSettingsStayFinite_data();
    void extremeSettingsStayFinite();
    void resetClearsHistory_data();
    void resetClearsHistory();
};

// The rows go close to both ends of the spectrum: 20000 Hz lies at 91 % of Nyquist for 44.1 kHz,
// and 3500 Hz at 87.5 % for 8 kHz, where a digital peak filter is hardest to keep at its nominal
// gain.
void TestKcDspEffects::equalizerGainAtCentre_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<float>("centre");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("bandwidth");
    QTest::newRow("1200 Hz +12 dB") << 44100 << 1200.0f << 12.0f << 0.6f;
    QTest::newRow("55 Hz -15 dB") << 44100 << 55.0f << -15.0f << 0.6f;
    QTest::newRow("20000 Hz +15 dB") << 44100 << 20000.0f << 15.0f << 0.6f;
    QTest::newRow("3500 Hz at 8 kHz") << 8000 << 3500.0f << 6.0f << 0.6f;
    QTest::newRow("wide band") << 48000 << 440.0f << -6.0f << 3.0f;
}

// Plays two seconds of a tone exactly at the centre and measures only the second one, after the
// filter has settled. For the +12 dB row, 0.05 should come out near 0.199, and 20 * log10(0.199 /
// 0.05) is 12. The tolerance of 0.05 dB is about 0.6 % in amplitude.
void TestKcDspEffects::equalizerGainAtCentre()
{
    QFETCH(int, rate);
    QFETCH(float, centre);
    QFETCH(float, gain);
    QFETCH(float, bandwidth);
    KcPeakEqualizer eq;
    eq.prepare(rate, 2, Block);
    QVERIFY(eq.setBand(band(3, centre, gain, bandwidth)));
    auto data = sine(centre, 0.05, 2 * rate, 2, rate);
    run(eq, data, 2);
    for (int c = 0; c < 2; ++c)
        QVERIFY2(
            std::abs(decibels(kctest::amplitude(data, 2, c, centre, rate, rate, rate) / 0.05) - gain) < 0.05,
            qPrintable(
                QString::number(decibels(kctest::amplitude(data, 2, c, centre, rate, rate, rate) / 0.05))));
}

void TestKcDspEffects::equalizerLeavesFarToneAlone()
{
    // All 18 bands set as the player sets them, only 1200 Hz raised.
    const float centres[18] = {55,   77,   110,  156,  220,  311,  440,   622,   880,
                               1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
    // 100 Hz falls between the centres 77 and 110, so the second check also shows whether bands at
    // 0 dB leave the signal alone, not just whether the raised band stays narrow.
    KcPeakEqualizer eq;
    eq.prepare(Rate, 2, Block);
    // Index 9 is the 1200 Hz entry of centres.
    for (int b = 0; b < 18; ++b)
        QVERIFY(eq.setBand(band(b, centres[b], b == 9 ? 12.0f : 0.0f)));
    auto low = sine(100, 0.06, 2 * Rate, 2);
    auto high = sine(1200, 0.06, 2 * Rate, 2);
    // Both tones go through in one pass. Boosted, they peak at about 0.06 * 3.98 + 0.06 = 0.30,
    // well below full scale.
    std::vector<float> mix(low.size());
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = low[i] + high[i];
    run(eq, mix, 2);
    QVERIFY(std::abs(decibels(kctest::amplitude(mix, 2, 0, 1200, Rate, Rate, Rate) / 0.06) - 12.0) < 0.5);
    QVERIFY(std::abs(decibels(kctest::amplitude(mix, 2, 0, 100, Rate, Rate, Rate) / 0.06)) < 0.3);
}

// Each row departs in one respect from the valid band(0, 1000, 3) that the test sets first.
void TestKcDspEffects::equalizerRefusesBadBands_data()
{
    QTest::addColumn<KcPeakEqBand>("bad");
    // Exactly half of Rate, so the upper limit for the centre is exclusive.
    QTest::newRow("centre at Nyquist") << band(0, 22050, 3);
    QTest::newRow("centre above Nyquist") << band(0, 30000, 3);
    QTest::newRow("centre zero") << band(0, 0, 3);
    // The limit itself is allowed: other tests set bands to +15 dB.
    QTest::newRow("gain above 15") << band(0, 1000, 15.5f);
    QTest::newRow("gain NaN") << band(0, 1000, NAN);
    QTest::newRow("band -1") << band(-1, 1000, 3);
    QTest::newRow("band too high") << band(KcPeakEqualizer::MaxBands, 1000, 3);
    QTest::newRow("bandwidth zero without q") << band(0, 1000, 3, 0.0f);
    // A mask without any bit would select no channel. KcVolumeEffect differs here, as 0 means all
    // channels there.
    QTest::newRow("channel 0") << band(0, 1000, 3, 0.6f, 0);
}

// A valid band must be refused before prepare and accepted after it. A refused band must then
// leave the earlier one in place, which is read back below.
void TestKcDspEffects::equalizerRefusesBadBands()
{
    QFETCH(KcPeakEqBand, bad);
    KcPeakEqualizer eq;
    QVERIFY(!eq.setBand(band(0, 1000, 3))); // not prepared yet
    eq.prepare(Rate, 2, Block);
    QVERIFY(eq.setBand(band(0, 1000, 3)));
    QVERIFY(!eq.setBand(bad));
    KcPeakEqBand kept;
    // The band field chooses which band to look up; the call fills in the rest and returns false
    // for a band that was never set, such as 5 below.
    kept.band = 0;
    QVERIFY(eq.band(kept));
    QCOMPARE(kept.centre, 1000.0f);
    QCOMPARE(kept.gain, 3.0f);
    KcPeakEqBand never;
    never.band = 5;
    QVERIFY(!eq.band(never));
}

void TestKcDspEffects::equalizerGlidesWithoutJump()
{
    // A 110 Hz tone through a 110 Hz band switched from 0 to +15 dB in the
    // middle of a block: the output's sample-to-sample step never exceeds the
    // steepest step of the boosted tone by more than a little.
    KcPeakEqualizer eq;
    // Prepared for 512 frames but given 22150 in one call below, so the test also relies on
    // process taking longer runs than the prepared block.
    eq.prepare(Rate, 1, Block);
    QVERIFY(eq.setBand(band(2, 110, 0)));
    auto data = sine(110, 0.1, Rate, 1);
    // 22150 is no multiple of 512, which puts the switch at an uneven position. The two calls
    // together cover all 44100 frames.
    eq.process(data.data(), Rate / 2 + 100);
    QVERIFY(eq.setBand(band(2, 110, 15)));
    eq.process(data.data() + Rate / 2 + 100, Rate / 2 - 100);
    // Measures frames 26460 to 35280, starting about 98 ms after the switch so that the glide is
    // over. That stretch of 0.2 s holds 22 whole periods of 110 Hz.
    const double boosted = kctest::amplitude(data, 1, 0, 110, Rate * 3 / 5, Rate / 5, Rate);
    // A sine of peak A changes by at most A * 2 * pi * f / rate per sample. With A near 0.562 (0.1
    // raised by 15 dB) this is about 0.0088, so the limit of 1.2 times that is about 0.0106.
    const double steepest = boosted * 2 * std::numbers::pi * 110 / Rate;
    double worst = 0;
    for (int i = 1; i < Rate; ++i)
        worst = std::max(worst, double(std::abs(data[i] - data[i - 1])));
    QVERIFY(std::abs(decibels(boosted / 0.1) - 15) < 0.1);
    QVERIFY2(worst < steepest * 1.2, qPrintable(QString("%1 vs %2").arg(worst).arg(steepest)));
}

// Both channels carry the same tone, so any difference comes from the mask alone. Channel 0 must
// stay within 0.01 dB of its input while channel 1 gains the full 12 dB.
void TestKcDspEffects::equalizerChannelMask()
{
    KcPeakEqualizer eq;
    eq.prepare(Rate, 2, Block);
    QVERIFY(eq.setBand(band(0, 1000, 12, 0.6f, 2))); // channel 1 only
    auto data = sine(1000, 0.05, Rate, 2);
    run(eq, data, 2);
    QVERIFY(std::abs(decibels(kctest::amplitude(data, 2, 0, 1000, Rate / 2, Rate / 2, Rate) / 0.05)) < 0.01);
    QVERIFY(std::abs(decibels(kctest::amplitude(data, 2, 1, 1000, Rate / 2, Rate / 2, Rate) / 0.05) - 12) <
            0.05);
}

void TestKcDspEffects::equalizerRecoversFromNonFiniteInput()
{
    KcPeakEqualizer eq;
    eq.prepare(Rate, 2, Block);
    QVERIFY(eq.setBand(band(0, 1000, 6)));
    std::vector<float> poisoned(Block * 2, 0.1f);
    // Samples 10 and 11 are the left and right of frame 5, so each channel gets its own kind of
    // bad value.
    poisoned[10] = NAN;
    poisoned[11] = INFINITY;
    // The output of this block is not checked. What matters is the state it leaves: in a recursive
    // filter a single NaN would feed back into all later output.
    eq.process(poisoned.data(), Block);
    auto data = sine(1000, 0.5, Rate / 4, 2);
    run(eq, data, 2);
    // Leaves out the first block after the bad one, giving the equalizer 512 frames to recover.
    // The tone of 0.5 raised by 6 dB peaks near 1.0, so 2.0 leaves room for settling.
    QVERIFY(allFiniteWithin(std::vector<float>(data.begin() + Block * 2, data.end()), 2.0f));
}

// Only the last frame is compared with the target, which gives a gradual change of volume the
// whole 100 ms buffer to finish.
void TestKcDspEffects::volumeScalesChosenChannels()
{
    KcVolumeEffect volume;
    volume.prepare(Rate, 3, Block);
    QVERIFY(!volume.setParameters({0, -1.0f}));
    QVERIFY(!volume.setParameters({0, NAN}));
    // Channel mask 0 applies the volume to all channels; the checks below look at channels 2 and 0
    // of the last frame.
    QVERIFY(volume.setParameters({0, 2.0f}));
    std::vector<float> data(3 * Rate / 10, 0.25f);
    run(volume, data, 3);
    QCOMPARE(data[data.size() - 1], 0.5f);
    QCOMPARE(data[data.size() - 3], 0.5f);
    QVERIFY(volume.setParameters({0b101, 0.5f})); // channels 0 and 2
    // run works in place, so the buffer has to be filled again before the second pass.
    std::fill(data.begin(), data.end(), 0.25f);
    run(volume, data, 3);
    const size_t last = data.size() - 3;
    QCOMPARE(data[last], 0.125f);
    // Back at 0.25, not 0.5: the new setting replaces the earlier one, so a channel outside the
    // mask returns to unity gain and doesn't keep its volume of 2.
    QCOMPARE(data[last + 1], 0.25f);
    QCOMPARE(data[last + 2], 0.125f);
    QCOMPARE(volume.parameters().volume, 0.5f);
}

// Reads the settings of freshly built units without calling prepare. effectRanges_data starts from
// the same defaults, so changing one here can also affect the rows there.
void TestKcDspEffects::effectDefaults()
{
    const KcModulatedDelaySetting chorus =
        KcModulatedDelayEffect(KcModulatedDelayEffect::Kind::Chorus).parameters();
    QCOMPARE(chorus.wetDryMix, 50.0f);
    QCOMPARE(chorus.depth, 10.0f);
    QCOMPARE(chorus.feedback, 25.0f);
    QCOMPARE(chorus.frequency, 1.1f);
    QCOMPARE(chorus.waveform, 1);
    QCOMPARE(chorus.delay, 16.0f);
    QCOMPARE(chorus.phase, 3);
    const KcModulatedDelaySetting flanger =
        KcModulatedDelayEffect(KcModulatedDelayEffect::Kind::Flanger).parameters();
    QCOMPARE(flanger.wetDryMix, 50.0f);
    QCOMPARE(flanger.depth, 100.0f);
    QCOMPARE(flanger.feedback, -50.0f);
    QCOMPARE(flanger.frequency, 0.25f);
    QCOMPARE(flanger.waveform, 1);
    QCOMPARE(flanger.delay, 2.0f);
    QCOMPARE(flanger.phase, 2);
    const KcDistortionSetting distortion = KcDistortionEffect().parameters();
    QCOMPARE(distortion.gain, -18.0f);
    QCOMPARE(distortion.edge, 15.0f);
    QCOMPARE(distortion.postEqCentreFrequency, 2400.0f);
    QCOMPARE(distortion.postEqBandwidth, 2400.0f);
    QCOMPARE(distortion.preLowpassCutoff, 8000.0f);
    const KcEchoSetting echo = KcEchoEffect().parameters();
    QCOMPARE(echo.wetDryMix, 50.0f);
    QCOMPARE(echo.feedback, 50.0f);
    QCOMPARE(echo.leftDelay, 500.0f);
    QCOMPARE(echo.rightDelay, 500.0f);
    QCOMPARE(echo.panDelay, 0);
    const KcReverbSetting reverb = KcReverbEffect().parameters();
    QCOMPARE(reverb.inputGain, 0.0f);
    QCOMPARE(reverb.reverbMix, 0.0f);
    QCOMPARE(reverb.reverbTime, 1000.0f);
    QCOMPARE(reverb.highFrequencyRatio, 0.001f);
}

// Each row changes one field of the defaults: the value at the edge of its
// range is taken, the one just past it is refused and the setting kept.
void TestKcDspEffects::effectRanges_data()
{
    using Setter = std::function<bool(float)>;
    QTest::addColumn<Setter>("set");
    QTest::addColumn<float>("edge");
    QTest::addColumn<float>("past");

    // Turns a small function that writes one field into a Setter. Each call builds a new effect,
    // so trying the edge value can't influence the attempt with the value past it. The effects
    // take settings without being prepared, unlike the equalizer.
    auto chorus = [](auto field) {
        return Setter([field](float v) {
            KcModulatedDelayEffect e(KcModulatedDelayEffect::Kind::Chorus);
            KcModulatedDelaySetting s = e.parameters();
            field(s, v);
            const bool ok = e.setParameters(s);
            // Besides being accepted, the feedback and delay must read back unchanged, which would
            // reveal a value that was silently clamped or altered.
            return ok && e.parameters().feedback == s.feedback && e.parameters().delay == s.delay;
        });
    };
    QTest::newRow("chorus delay 20") << chorus([](auto &s, float v) { s.delay = v; }) << 20.0f << 20.5f;
    // For a lower limit, past lies below edge. The chorus and flanger take negative feedback,
    // while the echo's stops at 0.
    QTest::newRow("chorus feedback -99")
        << chorus([](auto &s, float v) { s.feedback = v; }) << -99.0f << -100.0f;
    QTest::newRow("chorus feedback 99")
        << chorus([](auto &s, float v) { s.feedback = v; }) << 99.0f << 100.0f;
    QTest::newRow("chorus frequency 10")
        << chorus([](auto &s, float v) { s.frequency = v; }) << 10.0f << 10.5f;
    // The column is a float for all rows; whole-number fields such as phase, waveform and panDelay
    // convert it with int.
    QTest::newRow("chorus phase 4") << chorus([](auto &s, float v) { s.phase = int(v); }) << 4.0f << 5.0f;
    QTest::newRow("chorus waveform 0")
        << chorus([](auto &s, float v) { s.waveform = int(v); }) << 0.0f << -1.0f;
    QTest::newRow("chorus mix 100") << chorus([](auto &s, float v) { s.wetDryMix = v; }) << 100.0f << 101.0f;
    // Written out because the chorus helper fixes the kind. The flanger's delay ends at 4 where
    // the chorus allows 20.
    QTest::newRow("flanger delay 4") << Setter([](float v) {
        KcModulatedDelayEffect e(KcModulatedDelayEffect::Kind::Flanger);
        KcModulatedDelaySetting s = e.parameters();
        s.delay = v;
        return e.setParameters(s);
    }) << 4.0f << 4.5f;
    QTest::newRow("flanger feedback -99") << Setter([](float v) {
        KcModulatedDelayEffect e(KcModulatedDelayEffect::Kind::Flanger);
        KcModulatedDelaySetting s = e.parameters();
        s.feedback = v;
        return e.setParameters(s) && e.parameters().feedback == v;
    }) << -99.0f << -100.0f;
    auto distortion = [](auto field) {
        return Setter([field](float v) {
            KcDistortionEffect e;
            KcDistortionSetting s = e.parameters();
            field(s, v);
            return e.setParameters(s);
        });
    };
    QTest::newRow("distortion gain 0") << distortion([](auto &s, float v) { s.gain = v; }) << 0.0f << 0.5f;
    QTest::newRow("distortion gain -60")
        << distortion([](auto &s, float v) { s.gain = v; }) << -60.0f << -61.0f;
    QTest::newRow("distortion edge 100")
        << distortion([](auto &s, float v) { s.edge = v; }) << 100.0f << 101.0f;
    QTest::newRow("distortion centre 100")
        << distortion([](auto &s, float v) { s.postEqCentreFrequency = v; }) << 100.0f << 99.0f;
    QTest::newRow("distortion bandwidth 8000")
        << distortion([](auto &s, float v) { s.postEqBandwidth = v; }) << 8000.0f << 8001.0f;
    QTest::newRow("distortion cutoff 8000")
        << distortion([](auto &s, float v) { s.preLowpassCutoff = v; }) << 8000.0f << 8001.0f;
    auto echo = [](auto field) {
        return Setter([field](float v) {
            KcEchoEffect e;
            KcEchoSetting s = e.parameters();
            field(s, v);
            return e.setParameters(s);
        });
    };
    QTest::newRow("echo feedback 100") << echo([](auto &s, float v) { s.feedback = v; }) << 100.0f << 101.0f;
    QTest::newRow("echo feedback 0") << echo([](auto &s, float v) { s.feedback = v; }) << 0.0f << -1.0f;
    QTest::newRow("echo left 2000") << echo([](auto &s, float v) { s.leftDelay = v; }) << 2000.0f << 2001.0f;
    QTest::newRow("echo right 1") << echo([](auto &s, float v) { s.rightDelay = v; }) << 1.0f << 0.5f;
    QTest::newRow("echo pan 1") << echo([](auto &s, float v) { s.panDelay = int(v); }) << 1.0f << 2.0f;
    auto reverb = [](auto field) {
        return Setter([field](float v) {
            KcReverbEffect e;
            KcReverbSetting s = e.parameters();
            field(s, v);
            return e.setParameters(s);
        });
    };
    QTest::newRow("reverb time 3000")
        << reverb([](auto &s, float v) { s.reverbTime = v; }) << 3000.0f << 3001.0f;
    QTest::newRow("reverb time 0.001")
        << reverb([](auto &s, float v) { s.reverbTime = v; }) << 0.001f << 0.0f;
    QTest::newRow("reverb input -96")
        << reverb([](auto &s, float v) { s.inputGain = v; }) << -96.0f << -97.0f;
    // The upper limit of the mix is also its default.
    QTest::newRow("reverb mix 0") << reverb([](auto &s, float v) { s.reverbMix = v; }) << 0.0f << 1.0f;
    QTest::newRow("reverb ratio 0.999")
        << reverb([](auto &s, float v) { s.highFrequencyRatio = v; }) << 0.999f << 1.0f;
    // 500 is just an ordinary valid value here, not a limit. NaN needs its own row because it
    // compares false with both limits, so a check of the form "below minimum or above maximum"
    // would let it in.
    QTest::newRow("reverb time NaN") << reverb([](auto &s, float v) { s.reverbTime = v; }) << 500.0f << NAN;
}

void TestKcDspEffects::effectRanges()
{
    using Setter = std::function<bool(float)>;
    QFETCH(Setter, set);
    QFETCH(float, edge);
    QFETCH(float, past);
    QVERIFY(set(edge));
    QVERIFY(!set(past));
}

void TestKcDspEffects::effectsChangeSignalAndStayBounded_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::newRow("chorus") << Effect::Chorus;
    QTest::newRow("distortion") << Effect::Distortion;
    QTest::newRow("echo") << Effect::Echo;
    QTest::newRow("flanger") << Effect::Flanger;
    QTest::newRow("reverb") << Effect::Reverb;
}

void TestKcDspEffects::effectsChangeSignalAndStayBounded()
{
    QFETCH(Effect, effect);
    auto unit = makeEffect(effect);
    unit->prepare(Rate, 2, Block);
    // A click every 100 ms over a quiet tone, three seconds.
    auto dry = sine(330, 0.2, 3 * Rate, 2);
    // The click overwrites the tone's sample instead of being added to it, so the input never
    // exceeds 0.9. Rate / 10 is 4410 frames, which gives 30 clicks.
    for (int i = 0; i < 3 * Rate; i += Rate / 10)
        dry[2 * i] = dry[2 * i + 1] = 0.9f;
    // run overwrites its buffer, so the dry signal is kept for the comparison.
    auto wet = dry;
    run(*unit, wet, 2);
    QVERIFY(allFiniteWithin(wet, 4.0f));
    double difference = 0, level = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        difference += (wet[i] - dry[i]) * (wet[i] - dry[i]);
        level += dry[i] * dry[i];
    }
    // The root of the energy ratio is the RMS of the change relative to the input. -30 dB is a
    // ratio of about 0.032, so the change must carry more than 0.1 % of the input's energy; an
    // effect that passes its input through fails. The message shows the energy ratio, not
    // decibels.
    QVERIFY2(decibels(std::sqrt(difference / level)) > -30, qPrintable(QString::number(difference / level)));
}

// Uses the default setting of 500 ms and 50 % feedback. An impulse at frame 1000 should return at
// 1000 + 22050 = 23050 with half the direct level and at 45100 with a quarter, both well inside
// the 88200 frames.
void TestKcDspEffects::echoRepeatsAfterDelay()
{
    KcEchoEffect echo;
    echo.prepare(Rate, 2, Block);
    std::vector<float> data(2 * 2 * Rate, 0.0f);
    data[2 * 1000] = data[2 * 1000 + 1] = 1.0f;
    run(echo, data, 2);
    const int repeat = 1000 + Rate / 2;
    for (int c = 0; c < 2; ++c) {
        const float direct = data[2 * 1000 + c];
        // The search starts just after the impulse, so the direct sound can't win. It covers the
        // whole rest of the buffer, which also rules out a louder echo at any other place.
        int loudest = 1001;
        for (int i = 1001; i < 2 * Rate; ++i)
            if (std::abs(data[2 * i + c]) > std::abs(data[2 * loudest + c]))
                loudest = i;
        QCOMPARE(loudest, repeat);
        QVERIFY(std::abs(decibels(data[2 * repeat + c] / direct) + 6.02) < 0.1);
        // The second repeat is another 6 dB down.
        QVERIFY(std::abs(decibels(data[2 * (repeat + Rate / 2) + c] / direct) + 12.04) < 0.1);
    }
}

// With panDelay on, each repeat changes sides. An impulse on the left should appear after 100 ms
// on the right and after 200 ms on the left again, with nothing on the opposite side at either
// time.
void TestKcDspEffects::echoPanDelayAlternates()
{
    KcEchoEffect echo;
    echo.prepare(Rate, 2, Block);
    KcEchoSetting s = echo.parameters();
    s.panDelay = 1;
    s.leftDelay = 100;
    s.rightDelay = 100;
    QVERIFY(echo.setParameters(s));
    std::vector<float> data(2 * Rate, 0.0f);
    data[0] = 1.0f; // left only
    run(echo, data, 2);
    // 100 ms is 4410 frames; in the interleaved buffer, 2 * d is the left sample of that frame and
    // 2 * d + 1 the right one.
    const int d = Rate / 10;
    QCOMPARE(data[2 * d], 0.0f);     // no first repeat on the left
    QVERIFY(data[2 * d + 1] > 0.2f); // it comes on the right
    QVERIFY(data[2 * 2 * d] > 0.1f); // and back on the left
    // QCOMPARE on floats allows a relative error only, so against 0.0f nothing but zero passes.
    QCOMPARE(data[2 * 2 * d + 1], 0.0f);
}

void TestKcDspEffects::extremeSettingsStayFinite_data()
{
    using Configure = std::function<std::unique_ptr<KcDspUnit>()>;
    QTest::addColumn<Configure>("make");
    QTest::newRow("flanger full feedback, no delay") << Configure([] {
        auto e = std::make_unique<KcModulatedDelayEffect>(KcModulatedDelayEffect::Kind::Flanger);
        // The values follow the order of the setting's fields: mix, depth, feedback, frequency,
        // waveform, delay, phase. Reordering the struct would silently change what these rows
        // test.
        e->setParameters({100, 100, 99, 10, 0, 0, 4});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("chorus negative feedback, longest delay") << Configure([] {
        auto e = std::make_unique<KcModulatedDelayEffect>(KcModulatedDelayEffect::Kind::Chorus);
        e->setParameters({100, 100, -99, 0, 1, 20, 0});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("echo full feedback, shortest delay") << Configure([] {
        auto e = std::make_unique<KcEchoEffect>();
        // In order: mix, feedback, left delay, right delay, pan delay. At the 8 kHz of this test a
        // delay of 1 ms is only 8 frames, so the signal goes round the full feedback loop very
        // often.
        e->setParameters({100, 100, 1, 1, 1});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("distortion full edge, top filters") << Configure([] {
        auto e = std::make_unique<KcDistortionEffect>();
        e->setParameters({0, 100, 8000, 100, 8000});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("reverb longest, brightest") << Configure([] {
        auto e = std::make_unique<KcReverbEffect>();
        e->setParameters({0, 0, 3000, 0.999f});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("reverb shortest") << Configure([] {
        auto e = std::make_unique<KcReverbEffect>();
        e->setParameters({0, 0, 0.001f, 0.001f});
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
    QTest::newRow("equalizer all bands +15 dB, narrow and wide") << Configure([] {
        auto e = std::make_unique<KcPeakEqualizer>();
        // The equalizer has to be prepared here already, since setBand refuses bands before that.
        // The test prepares it again with the same values.
        e->prepare(8000, 2, Block);
        // Centres climb in steps of 120 Hz from 30 Hz, with even bands 10.0 wide and odd ones 0.1,
        // so that wide and narrow boosts overlap.
        for (int b = 0; b < KcPeakEqualizer::MaxBands; ++b)
            e->setBand(band(b, 30.0f + b * 120.0f, 15, b % 2 ? 0.1f : 10.0f));
        return std::unique_ptr<KcDspUnit>(std::move(e));
    });
}

void TestKcDspEffects::extremeSettingsStayFinite()
{
    using Configure = std::function<std::unique_ptr<KcDspUnit>()>;
    QFETCH(Configure, make);
    auto unit = make();
    // 8 kHz: the distortion's and equalizer's filters sit above Nyquist and are
    // held below it.
    unit->prepare(8000, 2, Block);
    // Five seconds of full-scale noise give feedback loops time to build up if they are unstable.
    auto data = noise(5 * 8000, 2, 1.0f);
    // Blocks of 333 frames are shorter than the prepared 512 and don't divide the 40000 frames
    // evenly, so the last call has only 40.
    run(*unit, data, 2, 333);
    // Only finiteness is asked for, with no limit on level, because stacked +15 dB bands may
    // rightly push the output far above 1.
    for (float v : data)
        QVERIFY(std::isfinite(v));
}

void TestKcDspEffects::resetClearsHistory_data()
{
    // Fills this test's own table with the same five effects, so an effect added there is covered
    // here too.
    effectsChangeSignalAndStayBounded_data();
}

// Fills the unit's delay lines with noise, resets it and feeds silence: whatever comes out can
// only be left over from before the reset.
void TestKcDspEffects::resetClearsHistory()
{
    QFETCH(Effect, effect);
    auto unit = makeEffect(effect);
    unit->prepare(Rate, 2, Block);
    auto loud = noise(Rate / 2, 2, 0.8f);
    run(*unit, loud, 2);
    unit->reset();
    // Rate samples are 22050 stereo frames, exactly the echo's default delay of 500 ms, so
    // anything left in its delay line would have time to come out.
    std::vector<float> silence(2 * Rate / 2, 0.0f);
    run(*unit, silence, 2);
    for (float v : silence)
        QCOMPARE(v, 0.0f);
}

// Creates a QCoreApplication, so the test runs without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKcDspEffects)
#include "tst_kcdspeffects.moc"
