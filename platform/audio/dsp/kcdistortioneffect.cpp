/*
 * Distorts each channel through a low-pass, a clipper, a band-pass and a gain. The control side
 * checks a setting, derives coefficients and gains from it and publishes them as one set, which
 * the processing side picks up at the start of a block. Preparing comes first: it supplies the
 * rate the filters are designed for and the filter memories, without which processing leaves the
 * block untouched.
 */
#include "platform/audio/dsp/kcdistortioneffect.h"

#include <algorithm>
#include <cmath>

namespace
{
bool within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// A smooth clipper close to tanh, exactly +-1 beyond +-3.
float softClip(float x) noexcept
{
    // The curve below reaches 3 * 36 / 108 = 1 at x = 3, so the limit joins it without a step.
    if (x >= 3.0f)
        return 1.0f;
    if (x <= -3.0f)
        return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
} // namespace

bool KcDistortionEffect::setParameters(const KcDistortionSetting &s)
{
    if (!within(s.gain, -60, 0) || !within(s.edge, 0, 100) || !within(s.postEqCentreFrequency, 100, 8000) ||
        !within(s.postEqBandwidth, 100, 8000) || !within(s.preLowpassCutoff, 100, 8000))
        return false;
    m_setting = s;
    // Without a rate no filter can be designed; the stored setting is then derived by prepare().
    if (m_rate > 0)
        m_exchange.publish(derive(m_setting));
    return true;
}

KcDistortionEffect::Derived KcDistortionEffect::derive(const KcDistortionSetting &s) const
{
    Derived d;
    d.lowPass = KcBiquad::lowPass(s.preLowpassCutoff, std::numbers::sqrt2 / 2.0, m_rate);
    d.bandPass =
        KcBiquad::bandPass(s.postEqCentreFrequency, s.postEqCentreFrequency / s.postEqBandwidth, m_rate);
    // Edge 0 drives by 1, edge 100 by 100; the clipper's full-scale answer
    // stays 1.
    d.drive = std::pow(10.0f, s.edge / 50.0f);
    // Edge 0 gives drive 1 and softClip(1) = 28 / 36, so the normaliser is about 1.29; from a
    // drive of 3 upward it is 1.
    d.normaliser = 1.0f / softClip(d.drive);
    d.gain = std::pow(10.0f, s.gain / 20.0f);
    return d;
}

void KcDistortionEffect::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_rate = rate;
    m_channels = std::max(channels, 1);
    // Eight floats per channel: four of low-pass state, then four of band-pass state, in the
    // layout KcBiquad::step() uses.
    m_state.assign(static_cast<size_t>(m_channels) * 8, 0.0f);
    m_exchange.publish(derive(m_setting));
    m_exchange.update();
}

void KcDistortionEffect::reset() noexcept
{
    std::fill(m_state.begin(), m_state.end(), 0.0f);
}

void KcDistortionEffect::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_state.empty())
        return;
    m_exchange.update();
    const Derived &d = m_exchange.current();
    for (int c = 0; c < m_channels; ++c) {
        float *low = m_state.data() + 8 * c;
        float *band = low + 4;
        for (int i = 0; i < frames; ++i) {
            float &sample = interleaved[i * m_channels + c];
            const float shaped = d.normaliser * softClip(d.drive * d.lowPass.step(sample, low));
            sample = d.gain * d.bandPass.step(shaped, band);
        }
        // Index 2 is each filter's last output. The recursion would feed a NaN or infinity back
        // into every later sample, so both memories of the channel are cleared.
        if (!std::isfinite(low[2]) || !std::isfinite(band[2]))
            std::fill(low, low + 8, 0.0f);
    }
}
