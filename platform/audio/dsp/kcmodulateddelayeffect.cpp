/*
 * Delays each channel through its own ring buffer, read at a moving, interpolated position.
 * setParameters() publishes a setting through m_exchange; process() picks it up at the start of a
 * block and takeSnapshot() converts it to samples and cycles. prepare() must come first: it sizes
 * the lines, and process() leaves the audio unchanged while they are empty. prepare() also takes
 * the reader's role in the exchange, so it must not run alongside process().
 */
#include "platform/audio/dsp/kcmodulateddelayeffect.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// sin(2 pi p) for p in cycles 0 .. 1, within 0.1 % (a modulator needs no more).
float sineCycle(float p) noexcept
{
    // Folds p into -0.5 .. 0.5 for a parabola, which the last line bends towards the sine. At p =
    // 0.125 the parabola gives 0.75 and the result is 0.708, against a true 0.707.
    const float x = p < 0.5f ? p : p - 1.0f;
    const float y = 8.0f * x - 16.0f * x * std::abs(x);
    return y + 0.225f * (y * std::abs(y) - y);
}

// A triangle in step with sineCycle: 0 rising at 0, 1 at a quarter.
float triangleCycle(float p) noexcept
{
    float q = p + 0.75f;
    if (q >= 1.0f)
        q -= 1.0f;
    return 4.0f * std::abs(q - 0.5f) - 1.0f;
}

bool within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}
} // namespace

KcModulatedDelayEffect::KcModulatedDelayEffect(Kind kind)
    : m_maxDelay(kind == Kind::Chorus ? 20.0f : 4.0f), m_setting(defaults(kind))
{
}

KcModulatedDelaySetting KcModulatedDelayEffect::defaults(Kind kind)
{
    if (kind == Kind::Chorus)
        return {};
    return {50.0f, 100.0f, -50.0f, 0.25f, 1, 2.0f, 2};
}

bool KcModulatedDelayEffect::setParameters(const KcModulatedDelaySetting &s)
{
    // All fields are checked before any is stored. The delay limit also protects the lines, which
    // prepare() sizes from m_maxDelay.
    if (!within(s.wetDryMix, 0, 100) || !within(s.depth, 0, 100) || !within(s.feedback, -99, 99) ||
        !within(s.frequency, 0, 10) || (s.waveform != 0 && s.waveform != 1) ||
        !within(s.delay, 0, m_maxDelay) || s.phase < 0 || s.phase > 4)
        return false;
    m_setting = s;
    m_exchange.publish(m_setting);
    return true;
}

void KcModulatedDelayEffect::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_rate = rate;
    m_channels = std::max(channels, 1);
    // The delay swings up to twice the set delay at full depth.
    const int longest = static_cast<int>(std::ceil(2.0f * m_maxDelay * rate / 1000.0f)) + 4;
    // A power of two lets a mask wrap the index, negative ones included. A chorus at 48000 Hz
    // needs 1920 + 4 samples and gets 2048.
    const int size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(longest)));
    m_lineMask = size - 1;
    m_lines.assign(static_cast<size_t>(size) * m_channels, 0.0f);
    m_exchange.publish(m_setting);
    m_exchange.update();
    takeSnapshot();
    reset();
}

void KcModulatedDelayEffect::reset() noexcept
{
    std::fill(m_lines.begin(), m_lines.end(), 0.0f);
    m_write = 0;
    m_phase = 0.0;
}

void KcModulatedDelayEffect::takeSnapshot() noexcept
{
    const KcModulatedDelaySetting &s = m_exchange.current();
    m_wet = s.wetDryMix / 100.0f;
    m_dry = 1.0f - m_wet;
    m_feedback = s.feedback / 100.0f;
    m_baseDelay = s.delay * m_rate / 1000.0f;
    m_depth = s.depth / 100.0f;
    m_phaseStep = static_cast<double>(s.frequency) / m_rate;
    m_waveform = s.waveform;
    // Steps of a quarter cycle, wrapped to 0 .. 1: phase 3 gives 0.25, phase 1 gives -0.25 and so
    // 0.75. Phases 0 and 4 both end at 0.5.
    m_rightOffset = (s.phase - 2) * 0.25f;
    if (m_rightOffset < 0.0f)
        m_rightOffset += 1.0f;
}

void KcModulatedDelayEffect::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_lines.empty())
        return;
    if (m_exchange.update())
        takeSnapshot();
    const int size = m_lineMask + 1;
    for (int i = 0; i < frames; ++i) {
        const float left = static_cast<float>(m_phase);
        float right = left + m_rightOffset;
        if (right >= 1.0f)
            right -= 1.0f;
        const float modulation[2] = {m_waveform ? sineCycle(left) : triangleCycle(left),
                                     m_waveform ? sineCycle(right) : triangleCycle(right)};
        for (int c = 0; c < m_channels; ++c) {
            float *line = m_lines.data() + static_cast<size_t>(c) * size;
            // At least one sample, so the read never meets this frame's write.
            const float delay = std::max(m_baseDelay * (1.0f + m_depth * modulation[c & 1]), 1.0f);
            // Split for linear interpolation: a delay of 691.2 reads the samples 691 and 692 back
            // and goes a fifth of the way to the older one.
            const int whole = static_cast<int>(delay);
            const float fraction = delay - whole;
            const float nearer = line[(m_write - whole) & m_lineMask];
            const float further = line[(m_write - whole - 1) & m_lineMask];
            const float delayed = nearer + fraction * (further - nearer);
            float &sample = interleaved[i * m_channels + c];
            // The line must take the dry input, so it is written before sample is replaced by the
            // mix.
            line[m_write] = sample + m_feedback * delayed;
            sample = m_dry * sample + m_wet * delayed;
        }
        m_write = (m_write + 1) & m_lineMask;
        m_phase += m_phaseStep;
        if (m_phase >= 1.0)
            m_phase -= 1.0;
    }
    // A non-finite input must not stay in the lines for ever.
    const int last = (m_write - 1) & m_lineMask;
    for (int c = 0; c < m_channels; ++c)
        if (!std::isfinite(m_lines[static_cast<size_t>(c) * size + last]))
            return reset();
}
