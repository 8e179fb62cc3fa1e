/*
 * Adds decaying repeats to the sound from one ring line per channel. The control side checks and
 * publishes settings; processing turns a new one into gains and sample delays at the start of a
 * block. For each sample it then reads the delayed value, scales it by the feedback and writes
 * input plus repeat back into the line, which is what makes repeats recur. Lines must be sized by
 * preparing first, or blocks pass unchanged.
 */
#include "platform/audio/dsp/kcechoeffect.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
constexpr float MaxDelay = 2000.0f;
constexpr float MaxLoopGain = 0.99f;

bool within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}
} // namespace

bool KcEchoEffect::setParameters(const KcEchoSetting &s)
{
    if (!within(s.wetDryMix, 0, 100) || !within(s.feedback, 0, 100) || !within(s.leftDelay, 1, MaxDelay) ||
        !within(s.rightDelay, 1, MaxDelay) || (s.panDelay != 0 && s.panDelay != 1))
        return false;
    m_setting = s;
    m_exchange.publish(m_setting);
    return true;
}

void KcEchoEffect::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_rate = rate;
    m_channels = std::max(channels, 1);
    // At 48000 Hz the longest delay is 96000 samples; with the 2 spare ones the line is rounded up
    // to 131072, so each accepted delay fits and a mask can wrap the index.
    const int longest = static_cast<int>(std::ceil(MaxDelay * rate / 1000.0f)) + 2;
    const int size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(longest)));
    m_lineMask = size - 1;
    m_lines.assign(static_cast<size_t>(size) * m_channels, 0.0f);
    m_exchange.publish(m_setting);
    m_exchange.update();
    // The delays in samples depend on the rate, so they are worked out again even when the setting
    // has not changed.
    takeSnapshot();
    reset();
}

void KcEchoEffect::reset() noexcept
{
    std::fill(m_lines.begin(), m_lines.end(), 0.0f);
    m_write = 0;
}

void KcEchoEffect::takeSnapshot() noexcept
{
    const KcEchoSetting &s = m_exchange.current();
    m_wet = s.wetDryMix / 100.0f;
    m_dry = 1.0f - m_wet;
    m_feedback = std::min(s.feedback / 100.0f, MaxLoopGain);
    // 500 ms at 44100 Hz is 22050 samples. The minimum of 1 keeps the read off the slot that the
    // current frame writes.
    m_delay[0] = std::max(1, static_cast<int>(std::lround(s.leftDelay * m_rate / 1000.0)));
    m_delay[1] = std::max(1, static_cast<int>(std::lround(s.rightDelay * m_rate / 1000.0)));
    m_pan = s.panDelay != 0;
}

void KcEchoEffect::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_lines.empty())
        return;
    if (m_exchange.update())
        takeSnapshot();
    const size_t size = static_cast<size_t>(m_lineMask) + 1;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < m_channels; ++c) {
            // With pan delay a repeat comes from the other channel of the pair.
            const int partner = m_pan && (c ^ 1) < m_channels ? (c ^ 1) : c;
            const float *source = m_lines.data() + partner * size;
            // The index may go negative and the mask wraps it: in a line of 8, write position 1
            // and delay 3 give -2 & 7 = 6.
            const float repeat = m_feedback * source[(m_write - m_delay[c & 1]) & m_lineMask];
            float &sample = interleaved[i * m_channels + c];
            // No channel reads slot m_write during this frame, so with pan delay the order of the
            // channels does not matter.
            m_lines[c * size + m_write] = sample + repeat;
            // The wet part is the repeat alone, so a mix of 100 drops the direct sound.
            sample = m_dry * sample + m_wet * repeat;
        }
        m_write = (m_write + 1) & m_lineMask;
    }
    // A non-finite input must not stay in the lines for ever.
    const int last = (m_write - 1) & m_lineMask;
    // Looks only at the newest sample of each line; one bad channel clears the lines of all
    // channels.
    for (int c = 0; c < m_channels; ++c)
        if (!std::isfinite(m_lines[c * size + last]))
            return reset();
}
