/*
 * Adds a synthetic room tail to interleaved audio: each channel feeds its own comb filters in
 * parallel, and their sum runs through the all-pass filters in series before it is mixed back in.
 * The control thread turns a setting into finished gains and hands them over through m_exchange,
 * so process() picks up a Derived and computes no powers itself. prepare() has to run first, since
 * it sizes the delay lines from the rate. Later settings change gains but never line lengths.
 */
#include "platform/audio/dsp/kcreverbeffect.h"

#include <algorithm>
#include <cmath>

namespace
{
// Line lengths in samples at 44100 Hz, mutually prime-ish so the echoes
// never line up; odd channels add Spread.
constexpr int CombTuning[KcReverbEffect::CombCount] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int AllPassTuning[KcReverbEffect::AllPassCount] = {556, 441, 341, 225};
constexpr int Spread = 23;
constexpr float AllPassFeedback = 0.5f;
constexpr float CombInputScale = 0.015f;
constexpr float WetScale = 3.0f;
// Even the darkest setting keeps some treble in the tail.
constexpr float MaxDamping = 0.6f;

bool within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// Amplitude ratio, hence the 20: 0 dB gives 1, -20 dB gives 0.1, and -96 dB still gives about
// 0.000016 rather than silence.
float decibels(float db)
{
    return std::pow(10.0f, db / 20.0f);
}
} // namespace

bool KcReverbEffect::setParameters(const KcReverbSetting &s)
{
    if (!within(s.inputGain, -96, 0) || !within(s.reverbMix, -96, 0) || !within(s.reverbTime, 0.001f, 3000) ||
        !within(s.highFrequencyRatio, 0.001f, 0.999f))
        return false;
    m_setting = s;
    // Gains cannot be derived without a rate, so a setting made before prepare() is only stored
    // here and published there.
    if (m_rate > 0)
        m_exchange.publish(derive(m_setting));
    return true;
}

// Scales a tuning to the current rate: comb 0 at 48000 Hz gets 1116 * 48000 / 44100, rounded to
// 1215 samples, or 1240 on an odd channel. The minimum is 1 because process() reads a line before
// it checks for the line's end.
int KcReverbEffect::combLength(int comb, int channel) const
{
    const int tuning = CombTuning[comb] + (channel & 1) * Spread;
    return std::max(1, static_cast<int>(std::lround(tuning * static_cast<double>(m_rate) / 44100.0)));
}

KcReverbEffect::Derived KcReverbEffect::derive(const KcReverbSetting &s) const
{
    Derived d;
    d.inputGain = decibels(s.inputGain) * CombInputScale;
    d.mix = decibels(s.reverbMix) * WetScale;
    const double decaySamples = s.reverbTime / 1000.0 * m_rate;
    for (int side = 0; side < 2; ++side) {
        for (int comb = 0; comb < CombCount; ++comb) {
            // A pass through the loop loses 60 dB over the reverb time.
            const double length = combLength(comb, side);
            // At 44100 Hz and 1000 ms the 1116-sample line gets 10^(-3 * 1116 / 44100), about
            // 0.84. Some 39.5 passes then multiply to 0.001, which is -60 dB.
            const double loop = std::pow(10.0, -3.0 * length / decaySamples);
            // The damping low-pass brings the Nyquist loop gain down to what
            // the high-frequency decay time asks.
            const double ratio =
                std::pow(10.0, -3.0 * length / decaySamples * (1.0 / s.highFrequencyRatio - 1.0));
            // Solves (1 - d) / (1 + d) = ratio, the Nyquist gain of the one-pole low-pass in
            // process(), whose gain at 0 Hz is 1. With the numbers above and a highFrequencyRatio
            // of 0.5, ratio is 0.84 and d about 0.087.
            const double damping = (1.0 - ratio) / (1.0 + ratio);
            d.feedback[side][comb] = static_cast<float>(loop);
            d.damping[side][comb] = std::min(static_cast<float>(damping), MaxDamping);
        }
    }
    return d;
}

void KcReverbEffect::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_rate = rate;
    m_channels = std::max(channels, 1);
    size_t total = 0;
    std::vector<int> combLengths, allPassLengths;
    for (int c = 0; c < m_channels; ++c) {
        for (int k = 0; k < CombCount; ++k)
            total += combLengths.emplace_back(combLength(k, c));
        for (int k = 0; k < AllPassCount; ++k) {
            const int tuning = AllPassTuning[k] + (c & 1) * Spread;
            total += allPassLengths.emplace_back(
                std::max(1, static_cast<int>(std::lround(tuning * static_cast<double>(rate) / 44100.0))));
        }
    }
    // All lines share this block. It gets its full size before they take pointers into it, as a
    // later reallocation would leave them dangling.
    m_storage.assign(total, 0.0f);
    m_combs.assign(combLengths.size(), Line{});
    m_allPasses.assign(allPassLengths.size(), Line{});
    m_lowPass.assign(combLengths.size(), 0.0f);
    float *next = m_storage.data();
    for (size_t i = 0; i < m_combs.size(); ++i) {
        m_combs[i] = {next, combLengths[i], 0};
        next += combLengths[i];
    }
    for (size_t i = 0; i < m_allPasses.size(); ++i) {
        m_allPasses[i] = {next, allPassLengths[i], 0};
        next += allPassLengths[i];
    }
    m_exchange.publish(derive(m_setting));
    m_exchange.update();
}

void KcReverbEffect::reset() noexcept
{
    // The positions may stay where they are: in a line of zeros every starting point is the same.
    std::fill(m_storage.begin(), m_storage.end(), 0.0f);
    std::fill(m_lowPass.begin(), m_lowPass.end(), 0.0f);
}

void KcReverbEffect::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_storage.empty())
        return;
    m_exchange.update();
    const Derived &d = m_exchange.current();
    for (int c = 0; c < m_channels; ++c) {
        Line *combs = m_combs.data() + c * CombCount;
        float *lowPass = m_lowPass.data() + c * CombCount;
        Line *allPasses = m_allPasses.data() + c * AllPassCount;
        const auto &feedback = d.feedback[c & 1];
        const auto &damping = d.damping[c & 1];
        for (int i = 0; i < frames; ++i) {
            float &sample = interleaved[i * m_channels + c];
            const float input = sample * d.inputGain;
            float wet = 0.0f;
            for (int k = 0; k < CombCount; ++k) {
                Line &line = combs[k];
                const float out = line.data[line.position];
                // The same as (1 - damping) * out + damping * the previous value. It shapes only
                // what is fed back; wet takes out as read.
                lowPass[k] = out + damping[k] * (lowPass[k] - out);
                line.data[line.position] = input + feedback[k] * lowPass[k];
                if (++line.position == line.length)
                    line.position = 0;
                wet += out;
            }
            for (int k = 0; k < AllPassCount; ++k) {
                Line &line = allPasses[k];
                const float delayed = line.data[line.position];
                // An impulse of 1 leaves this stage as -1 at once, then as 1, 0.5, 0.25 and so on,
                // one line length apart.
                line.data[line.position] = wet + AllPassFeedback * delayed;
                if (++line.position == line.length)
                    line.position = 0;
                wet = delayed - wet;
            }
            sample += d.mix * wet;
        }
    }
    // A NaN or infinity that enters a comb would circulate for good. It also sticks in that comb's
    // low-pass memory, so these few values reveal it without a scan of the lines.
    for (float memory : m_lowPass)
        if (!std::isfinite(memory))
            return reset();
}
