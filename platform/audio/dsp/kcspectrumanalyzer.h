#ifndef KCSPECTRUMANALYZER_H
#define KCSPECTRUMANALYZER_H

#include <array>
#include <complex>
#include <vector>

struct kiss_fftr_state;

// Magnitude spectra of the most recent frames of a channel, for the seven
// transform sizes 256 << index (index 0 .. 6, so 256 .. 16384 samples).
// A Hann window is applied; bin k is at k * rate / size, lowest first; values
// are scaled so that a full-scale sine centred on a bin reads 1.0.
//
// Everything is allocated by the constructor; compute() allocates nothing.
// compute() uses internal scratch memory, so one caller at a time.
class KcSpectrumAnalyzer
{
public:
    static constexpr int SizeCount = 7;

    KcSpectrumAnalyzer();
    ~KcSpectrumAnalyzer();

    KcSpectrumAnalyzer(const KcSpectrumAnalyzer &) = delete;
    KcSpectrumAnalyzer &operator=(const KcSpectrumAnalyzer &) = delete;

    // Samples per transform for a size index; 0 outside 0 .. 6.
    static int transformSize(int sizeIndex) noexcept;
    // Values compute() writes: half the transform size, per channel when
    // individual; 0 for a size index outside 0 .. 6.
    static int valueCount(int sizeIndex, int channels, bool individual) noexcept;

    // Transforms the last transformSize() of `count` interleaved frames,
    // zero-padded in front when fewer are given. Combined: one transform of
    // the mean of the channels. Individual: one per channel, interleaved (bin
    // k of channel c at k * channels + c). Writes exactly valueCount() floats
    // to out; answers false and writes nothing for a size index outside
    // 0 .. 6 or fewer than one channel.
    bool compute(int sizeIndex, const float *frames, int count, int channels, bool individual,
                 float *out) noexcept;

private:
    void transform(int sizeIndex, float *out, int stride) noexcept;

    std::array<kiss_fftr_state *, SizeCount> m_plans{};
    std::vector<float> m_window; // Hann window of the largest size
    std::vector<float> m_input;
    std::vector<std::complex<float>> m_output;
};

#endif // KCSPECTRUMANALYZER_H
