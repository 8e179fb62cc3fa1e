/*
 * Applies a gain per channel, moving to each new setting along a straight ramp. setParameters()
 * publishes a setting, process() picks it up at the start of a block, and takeSnapshot() turns it
 * into targets and steps. A ramp may span several blocks, with m_rampLeft carrying what remains.
 */
#include "platform/audio/dsp/kcvolumeeffect.h"

#include <algorithm>
#include <cmath>

bool KcVolumeEffect::setParameters(const KcVolumeSetting &setting)
{
    if (!std::isfinite(setting.volume) || setting.volume < 0.0f || setting.channel < -1)
        return false;
    m_setting = setting;
    m_exchange.publish(m_setting);
    return true;
}

void KcVolumeEffect::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_channels = std::max(channels, 1);
    m_rampFrames = std::max(rate / 200, 1);
    m_gain.assign(m_channels, 1.0f);
    m_step.assign(m_channels, 0.0f);
    m_target.assign(m_channels, 1.0f);
    m_exchange.publish(m_setting);
    m_exchange.update();
    takeSnapshot();
    // Jumps to the targets, so playback starts at the stored volume instead of gliding from 1.
    reset();
}

void KcVolumeEffect::reset() noexcept
{
    std::copy(m_target.begin(), m_target.end(), m_gain.begin());
    m_rampLeft = 0;
}

void KcVolumeEffect::takeSnapshot() noexcept
{
    const KcVolumeSetting &setting = m_exchange.current();
    for (int c = 0; c < m_channels; ++c) {
        // Mask 5 picks channels 0 and 2. The limit of 31 keeps the shift within the value bits of
        // an int.
        const bool chosen = setting.channel <= 0 || (c < 31 && (setting.channel >> c) & 1);
        m_target[c] = chosen ? setting.volume : 1.0f;
        // Starts from the gain reached so far, so a change in mid-glide causes no jump.
        m_step[c] = (m_target[c] - m_gain[c]) / m_rampFrames;
    }
    m_rampLeft = m_rampFrames;
}

void KcVolumeEffect::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_gain.empty())
        return;
    if (m_exchange.update())
        takeSnapshot();
    int i = 0;
    for (; i < frames && m_rampLeft > 0; ++i, --m_rampLeft) {
        for (int c = 0; c < m_channels; ++c) {
            m_gain[c] += m_step[c];
            interleaved[i * m_channels + c] *= m_gain[c];
        }
    }
    // Replaces the rounded sum of the steps with the exact target, which the comparison with 1.0f
    // below relies on.
    if (m_rampLeft == 0)
        std::copy(m_target.begin(), m_target.end(), m_gain.begin());
    // At unity (a preamp of 0 dB) the block passes untouched.
    if (std::all_of(m_gain.begin(), m_gain.end(), [](float gain) { return gain == 1.0f; }))
        return;
    for (; i < frames; ++i)
        for (int c = 0; c < m_channels; ++c)
            interleaved[i * m_channels + c] *= m_gain[c];
}
