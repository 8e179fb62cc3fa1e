/*
 * Filters audio through up to 32 second-order sections in series, in band order. setBand() checks
 * a band and keeps it in m_bands, and publish() designs all bands into one snapshot; process()
 * takes the newest snapshot at the start of a block and takeSnapshot() starts the glides.
 * process() then chooses between a stereo cascade, used when no band glides and the active ones
 * cover both channels, and a band-by-band path. Both share m_history, which is kept up for skipped
 * bands too, so that the path can change from block to block.
 */
#include "platform/audio/dsp/kcpeakequalizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr float MaxBandwidth = 10.0f;
constexpr float MaxQ = 100.0f;

} // namespace

std::optional<KcPeakEqualizer::Coefficients> KcPeakEqualizer::design(const KcPeakEqBand &band, int rate)
{
    // Exactly the default coefficients, which reset() and runRamp() compare against to let a flat
    // band be skipped. The formulas below would give a filter that changes nothing but has other
    // numbers.
    if (band.gain == 0.0f)
        return Coefficients{};
    const double w0 = 2.0 * std::numbers::pi * band.centre / rate;
    const double sinw = std::sin(w0);
    const double cosw = std::cos(w0);
    // The square root of the gain at the centre: the numerator carries a and the denominator 1 /
    // a, so the ratio there is a squared. For 12 dB, a is about 2 and the centre gain about 4.
    const double a = std::pow(10.0, band.gain / 40.0);
    // alpha sets the width. With q above 0 the bandwidth is ignored; otherwise octaves are
    // converted, and w0 / sinw allows for the frequency warping towards half the rate. One octave
    // at 1000 Hz and a rate of 48000 Hz gives about 0.046.
    const double alpha = band.q > 0.0f
                             ? sinw / (2.0 * band.q)
                             : sinw * std::sinh(std::numbers::ln2 / 2.0 * band.bandwidth * w0 / sinw);
    const double a0 = 1.0 + alpha / a;
    Coefficients c;
    c.b0 = static_cast<float>((1.0 + alpha * a) / a0);
    c.b1 = static_cast<float>(-2.0 * cosw / a0);
    c.b2 = static_cast<float>((1.0 - alpha * a) / a0);
    c.a1 = c.b1;
    c.a2 = static_cast<float>((1.0 - alpha / a) / a0);
    // The check uses the rounded floats, as these are what runs. A centre very close to 0 can
    // round a2 to 1, which is refused here.
    const bool finite =
        std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a2);
    // Poles strictly inside the unit circle.
    if (!finite || std::abs(c.a2) >= 1.0f || std::abs(c.a1) >= 1.0f + c.a2)
        return std::nullopt;
    return c;
}

bool KcPeakEqualizer::setBand(const KcPeakEqBand &band)
{
    if (m_rate <= 0 || band.band < 0 || band.band >= MaxBands)
        return false;
    if (!std::isfinite(band.gain) || std::abs(band.gain) > MaxGain)
        return false;
    if (!std::isfinite(band.centre) || band.centre <= 0.0f || band.centre >= m_rate / 2.0f)
        return false;
    if (!std::isfinite(band.q) || band.q < 0.0f || band.q > MaxQ)
        return false;
    // Written as a negated range so that a NaN bandwidth fails too; with q above 0 design() does
    // not read the bandwidth.
    if (band.q == 0.0f && !(band.bandwidth > 0.0f && band.bandwidth <= MaxBandwidth))
        return false;
    if (band.channel == 0 || band.channel < -1)
        return false;
    if (!design(band, m_rate))
        return false;
    m_bands[band.band] = band;
    publish();
    return true;
}

bool KcPeakEqualizer::band(KcPeakEqBand &band) const
{
    if (band.band < 0 || band.band >= MaxBands || !m_bands[band.band])
        return false;
    band = *m_bands[band.band];
    return true;
}

void KcPeakEqualizer::publish()
{
    // The exchange hands over whole snapshots, so all set bands are designed again even when one
    // changed.
    Snapshot snapshot;
    for (int b = 0; b < MaxBands; ++b) {
        snapshot.channel[b] = -1;
        if (!m_bands[b])
            continue;
        // A band that no longer fits the rate stays flat.
        snapshot.coefficients[b] = design(*m_bands[b], m_rate).value_or(Coefficients{});
        snapshot.channel[b] = m_bands[b]->channel;
    }
    m_exchange.publish(snapshot);
}

void KcPeakEqualizer::prepare(int rate, int channels, int maxFrames)
{
    (void)maxFrames;
    m_rate = rate;
    m_channels = std::max(channels, 1);
    // 5 ms in frames, at least one because takeSnapshot() divides by it: 48000 Hz gives 240.
    m_rampFrames = std::max(rate / 200, 1);
    m_history.assign(static_cast<size_t>(MaxBands) * m_channels * 4, 0.0f);
    // Bands set earlier are designed again for the new rate, and reset() then jumps to them
    // without a glide.
    publish();
    m_exchange.update();
    takeSnapshot();
    reset();
}

void KcPeakEqualizer::reset() noexcept
{
    std::fill(m_history.begin(), m_history.end(), 0.0f);
    for (BandState &state : m_state) {
        state.current = state.target;
        state.rampLeft = 0;
        state.active = !(state.target == Coefficients{});
    }
}

void KcPeakEqualizer::takeSnapshot() noexcept
{
    const Snapshot &snapshot = m_exchange.current();
    for (int b = 0; b < MaxBands; ++b) {
        BandState &state = m_state[b];
        const Coefficients &next = snapshot.coefficients[b];
        state.channel = snapshot.channel[b];
        // An unchanged target keeps a glide in progress, so changing one band does not restart
        // another's.
        if (next == state.target)
            continue;
        state.target = next;
        const float n = static_cast<float>(m_rampFrames);
        // Starts from the current coefficients, not the old target, so a change in the middle of a
        // glide goes on from where the filter is.
        state.step = {(next.b0 - state.current.b0) / n, (next.b1 - state.current.b1) / n,
                      (next.b2 - state.current.b2) / n, (next.a1 - state.current.a1) / n,
                      (next.a2 - state.current.a2) / n};
        state.rampLeft = m_rampFrames;
        state.active = true;
    }
}

bool KcPeakEqualizer::includes(int mask, int channel) const noexcept
{
    // A mask is an int whose top bit is the sign, so channels from 31 up are reached only by -1.
    return mask == -1 || (channel < 31 && (mask >> channel) & 1);
}

void KcPeakEqualizer::keepHistory(float *history, const float *data, int frames, int channel) noexcept
{
    // A skipped band passes its input unchanged: its input history equals its
    // output history, ready for a glide-in without a jump.
    float *h = history + 4 * channel;
    // frames must be at least 1. With a single frame the older value is the previous newest one,
    // h[0], so it must be read before h[0] is overwritten.
    const float last = data[(frames - 1) * m_channels + channel];
    const float before = frames > 1 ? data[(frames - 2) * m_channels + channel] : h[0];
    h[0] = h[2] = last;
    h[1] = h[3] = before;
}

// frames must not exceed rampLeft, or the coefficients would pass their target. The memories hold
// plain input and output samples, so they stay valid while the coefficients move.
void KcPeakEqualizer::runRamp(BandState &state, float *history, float *data, int frames) noexcept
{
    // Coefficients move in a straight line between two stable sets; the set
    // of stable pole pairs is convex, so every step on the way is stable.
    for (int c = 0; c < m_channels; ++c) {
        float *h = history + 4 * c;
        if (!includes(state.channel, c)) {
            keepHistory(history, data, frames, c);
            continue;
        }
        // Each channel starts from the same coefficients, so all glide together; state.current
        // moves on only after the last channel.
        Coefficients k = state.current;
        float x1 = h[0], x2 = h[1], y1 = h[2], y2 = h[3];
        for (int i = 0; i < frames; ++i) {
            k.b0 += state.step.b0;
            k.b1 += state.step.b1;
            k.b2 += state.step.b2;
            k.a1 += state.step.a1;
            k.a2 += state.step.a2;
            float &s = data[i * m_channels + c];
            const float x = s;
            const float y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s = y;
        }
        h[0] = x1;
        h[1] = x2;
        h[2] = y1;
        h[3] = y2;
    }
    state.rampLeft -= frames;
    if (state.rampLeft == 0) {
        // Taking the target itself drops the rounding errors of the steps; a band that has reached
        // flat is skipped from here on.
        state.current = state.target;
        state.active = !(state.target == Coefficients{});
    } else {
        const float f = static_cast<float>(frames);
        state.current = {state.current.b0 + f * state.step.b0, state.current.b1 + f * state.step.b1,
                         state.current.b2 + f * state.step.b2, state.current.a1 + f * state.step.a1,
                         state.current.a2 + f * state.step.a2};
    }
}

void KcPeakEqualizer::run(const BandState &state, float *history, float *data, int frames) noexcept
{
    const Coefficients k = state.current;
    if (m_channels == 2 && includes(state.channel, 0) && includes(state.channel, 1)) {
        float lx1 = history[0], lx2 = history[1], ly1 = history[2], ly2 = history[3];
        float rx1 = history[4], rx2 = history[5], ry1 = history[6], ry2 = history[7];
        for (int i = 0; i < frames; ++i) {
            const float l = data[2 * i];
            const float r = data[2 * i + 1];
            const float yl = k.b0 * l + k.b1 * lx1 + k.b2 * lx2 - k.a1 * ly1 - k.a2 * ly2;
            const float yr = k.b0 * r + k.b1 * rx1 + k.b2 * rx2 - k.a1 * ry1 - k.a2 * ry2;
            lx2 = lx1;
            lx1 = l;
            ly2 = ly1;
            ly1 = yl;
            rx2 = rx1;
            rx1 = r;
            ry2 = ry1;
            ry1 = yr;
            data[2 * i] = yl;
            data[2 * i + 1] = yr;
        }
        history[0] = lx1, history[1] = lx2, history[2] = ly1, history[3] = ly2;
        history[4] = rx1, history[5] = rx2, history[6] = ry1, history[7] = ry2;
        return;
    }
    for (int c = 0; c < m_channels; ++c) {
        float *h = history + 4 * c;
        if (!includes(state.channel, c)) {
            keepHistory(history, data, frames, c);
            continue;
        }
        float x1 = h[0], x2 = h[1], y1 = h[2], y2 = h[3];
        for (int i = 0; i < frames; ++i) {
            float &s = data[i * m_channels + c];
            const float x = s;
            const float y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s = y;
        }
        h[0] = x1, h[1] = x2, h[2] = y1, h[3] = y2;
    }
}

void KcPeakEqualizer::runStereoCascade(const int *bands, int count, float *data, int frames) noexcept
{
    // Sample by sample through every band, both channels in one vector: the
    // bands' recursions overlap instead of each waiting for its own previous
    // output. Tap p holds the two last frames between band p - 1 and band p.
    using Vector = float __attribute__((vector_size(16)));
    struct Taps {
        Vector last, before;
    };
    struct Section {
        Vector b0, b1, b2, a1, a2;
    };
    Taps taps[MaxBands + 1];
    Section sections[MaxBands];
    for (int k = 0; k < count; ++k) {
        const Coefficients &c = m_state[bands[k]].current;
        sections[k] = {Vector{} + c.b0, Vector{} + c.b1, Vector{} + c.b2, Vector{} + c.a1, Vector{} + c.a2};
        // Stereo only: 8 floats per band, left at 0 .. 3 and right at 4 .. 7.
        const float *h = m_history.data() + static_cast<size_t>(bands[k]) * 8;
        taps[k] = {Vector{h[0], h[4], 0, 0}, Vector{h[1], h[5], 0, 0}};
        // Between two bands only the later one's input memory is loaded, since the earlier one's
        // output is the same signal. The last band has no successor, so its output memory is
        // loaded.
        if (k == count - 1)
            taps[count] = {Vector{h[2], h[6], 0, 0}, Vector{h[3], h[7], 0, 0}};
    }
    for (int i = 0; i < frames; ++i) {
        Vector x = {data[2 * i], data[2 * i + 1], 0, 0};
        for (int k = 0; k < count; ++k) {
            const Section &c = sections[k];
            Taps &in = taps[k];
            const Taps &out = taps[k + 1];
            // out still holds the previous frame's outputs, because that tap is moved on only
            // later in the frame. The newest of them is subtracted last, so the other terms need
            // not wait for it.
            const Vector y =
                (c.b0 * x + c.b1 * in.last + c.b2 * in.before - c.a2 * out.before) - c.a1 * out.last;
            in.before = in.last;
            in.last = x;
            x = y;
        }
        taps[count].before = taps[count].last;
        taps[count].last = x;
        data[2 * i] = x[0];
        data[2 * i + 1] = x[1];
    }
    // Each inner tap is stored twice, as one band's output memory and the next one's input memory,
    // so the band-by-band path can take over.
    for (int k = 0; k < count; ++k) {
        float *h = m_history.data() + static_cast<size_t>(bands[k]) * 8;
        const Taps &in = taps[k];
        const Taps &out = taps[k + 1];
        h[0] = in.last[0], h[1] = in.before[0], h[2] = out.last[0], h[3] = out.before[0];
        h[4] = in.last[1], h[5] = in.before[1], h[6] = out.last[1], h[7] = out.before[1];
    }
}

bool KcPeakEqualizer::cascadeFits(int *bands, int &count) const noexcept
{
    count = 0;
    if (m_channels != 2)
        return false;
    for (int b = 0; b < MaxBands; ++b) {
        const BandState &state = m_state[b];
        if (!state.active)
            continue;
        // One gliding or partly masked band sends the whole block down the other path. bands and
        // count are meant for use only when the result is true.
        if (state.rampLeft > 0 || !includes(state.channel, 0) || !includes(state.channel, 1))
            return false;
        bands[count++] = b;
    }
    return count > 0;
}

void KcPeakEqualizer::process(float *interleaved, int frames) noexcept
{
    if (frames <= 0 || m_history.empty())
        return;
    if (m_exchange.update())
        takeSnapshot();
    int bands[MaxBands];
    int count = 0;
    if (cascadeFits(bands, count)) {
        runStereoCascade(bands, count, interleaved, frames);
        // A skipped band sits between two active ones (or before the
        // first): its history is the signal at its place.
        int previous = -1;
        // With bands 3 and 7 active, 0 .. 2 copy band 3's input memory, 4 .. 6 its output memory
        // and 8 .. 31 band 7's output memory.
        for (int b = 0; b < MaxBands; ++b) {
            if (m_state[b].active) {
                previous = b;
                continue;
            }
            float *h = m_history.data() + static_cast<size_t>(b) * 8;
            if (previous < 0) {
                const float *first = m_history.data() + static_cast<size_t>(bands[0]) * 8;
                for (int c = 0; c < 2; ++c)
                    h[4 * c] = h[4 * c + 2] = first[4 * c], h[4 * c + 1] = h[4 * c + 3] = first[4 * c + 1];
            } else {
                const float *before = m_history.data() + static_cast<size_t>(previous) * 8;
                for (int c = 0; c < 2; ++c)
                    h[4 * c] = h[4 * c + 2] = before[4 * c + 2],
                          h[4 * c + 1] = h[4 * c + 3] = before[4 * c + 3];
            }
        }
    } else {
        for (int b = 0; b < MaxBands; ++b) {
            BandState &state = m_state[b];
            float *history = m_history.data() + static_cast<size_t>(b) * m_channels * 4;
            int done = 0;
            // A glide may end inside the block: with 240 frames left and 512 to do, runRamp()
            // takes 240 and run() 272. active is tested again afterwards because a glide to flat
            // clears it.
            if (state.active && state.rampLeft > 0) {
                done = std::min(frames, state.rampLeft);
                runRamp(state, history, interleaved, done);
            }
            if (state.active && done < frames)
                run(state, history, interleaved + static_cast<size_t>(done) * m_channels, frames - done);
            else if (!state.active)
                for (int c = 0; c < m_channels; ++c)
                    keepHistory(history, interleaved, frames, c);
        }
    }
    // A non-finite input must not poison a band for ever.
    for (float &value : m_history)
        if (!std::isfinite(value))
            value = 0.0f;
}
