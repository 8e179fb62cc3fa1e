/*
 * Turns the newest samples of a block into magnitude spectra with KISS FFT. The constructor builds
 * one plan per size and a single window; compute() then fills m_input with a channel or the
 * channel mean, and transform() windows it, runs the plan and writes scaled magnitudes. Both work
 * in the shared m_input and m_output, which are sized for the largest transform.
 */
#include "platform/audio/dsp/kcspectrumanalyzer.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

// transform() hands m_output to KISS FFT through a cast, so the two complex types must match in
// size. A KISS FFT built for double would stop here.
static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>));

namespace
{
constexpr int LargestSize = 256 << (KcSpectrumAnalyzer::SizeCount - 1);
} // namespace

KcSpectrumAnalyzer::KcSpectrumAnalyzer()
    : m_window(LargestSize), m_input(LargestSize), m_output(LargestSize / 2 + 1)
{
    for (int index = 0; index < SizeCount; ++index) {
        m_plans[index] = kiss_fftr_alloc(transformSize(index), 0, nullptr, nullptr);
        // The destructor does not run when a constructor throws, so the plans already made are
        // freed here; the remaining entries are still null.
        if (!m_plans[index]) {
            for (kiss_fftr_state *plan : m_plans)
                kiss_fftr_free(plan);
            throw std::bad_alloc();
        }
    }
    // Periodic Hann: the window of a smaller size is every 2^k-th value.
    for (int n = 0; n < LargestSize; ++n)
        m_window[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / LargestSize));
}

KcSpectrumAnalyzer::~KcSpectrumAnalyzer()
{
    for (kiss_fftr_state *plan : m_plans)
        kiss_fftr_free(plan);
}

int KcSpectrumAnalyzer::transformSize(int sizeIndex) noexcept
{
    return sizeIndex >= 0 && sizeIndex < SizeCount ? 256 << sizeIndex : 0;
}

int KcSpectrumAnalyzer::valueCount(int sizeIndex, int channels, bool individual) noexcept
{
    return transformSize(sizeIndex) / 2 * (individual ? std::max(channels, 0) : 1);
}

// Multiplies m_input by the window in place, so the caller has to refill it before each call.
// sizeIndex must be valid, since size is a divisor. Size 256 reads every 64th window value, and a
// centred sine of amplitude 1 gives 64 there, which the scale of 4 / 256 brings back to 1.
void KcSpectrumAnalyzer::transform(int sizeIndex, float *out, int stride) noexcept
{
    const int size = transformSize(sizeIndex);
    const int step = LargestSize / size;
    for (int n = 0; n < size; ++n)
        m_input[n] *= m_window[n * step];
    kiss_fftr(m_plans[sizeIndex], m_input.data(), reinterpret_cast<kiss_fft_cpx *>(m_output.data()));
    // A bin-centred sine of amplitude A gives A * size / 4 through the window.
    const float scale = 4.0f / size;
    // sqrt of the norm rather than std::abs: no overflow to guard against
    // here, and hypot costs several times as much at 30 spectra a second.
    for (int k = 0; k < size / 2; ++k)
        out[k * stride] = std::sqrt(std::norm(m_output[k])) * scale;
}

bool KcSpectrumAnalyzer::compute(int sizeIndex, const float *frames, int count, int channels, bool individual,
                                 float *out) noexcept
{
    const int size = transformSize(sizeIndex);
    if (size == 0 || channels <= 0 || !out)
        return false;
    // With size 256, 1000 frames give taken 256 and a start at frame 744; 100 frames give 156
    // zeros followed by all 100. The newest frame thus ends up last in m_input either way.
    const int taken = std::clamp(count, 0, size);
    const int padding = size - taken;
    const float *first = frames + static_cast<size_t>(count - taken) * channels;
    if (!individual) {
        std::fill(m_input.begin(), m_input.begin() + padding, 0.0f);
        const float share = 1.0f / channels;
        for (int j = 0; j < taken; ++j) {
            const float *frame = first + static_cast<size_t>(j) * channels;
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += frame[c];
            m_input[padding + j] = sum * share;
        }
        transform(sizeIndex, out, 1);
        return true;
    }
    for (int c = 0; c < channels; ++c) {
        std::fill(m_input.begin(), m_input.begin() + padding, 0.0f);
        for (int j = 0; j < taken; ++j)
            m_input[padding + j] = first[static_cast<size_t>(j) * channels + c];
        // Starting at c and stepping by channels interleaves the spectra: with two channels, bin 3
        // of channel 1 lands at index 7.
        transform(sizeIndex, out + c, channels);
    }
    return true;
}
