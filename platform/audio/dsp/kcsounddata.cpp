/*
 * Scans a block of interleaved samples once, folds the channels into an even and an odd peak, and
 * packs both into one 32-bit word.
 */
#include "platform/audio/dsp/kcsounddata.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t level(float peak)
{
    // 1.0 gives 32768, which still fits an unsigned 16-bit half; 0.5 gives 16384.
    return static_cast<uint32_t>(std::lround(std::min(peak, 1.0f) * 32768.0f));
}
} // namespace

uint32_t KcSoundData::peakLevels(const float *frames, int count, int channels) noexcept
{
    if (channels <= 0 || count <= 0 || !frames)
        return 0;
    float peaks[2] = {0.0f, 0.0f};
    const size_t samples = static_cast<size_t>(count) * channels;
    for (size_t i = 0; i < samples; ++i) {
        const float value = std::abs(frames[i]);
        const int side = static_cast<int>(i % channels) & 1;
        if (value > peaks[side]) // NaN never counts
            peaks[side] = value;
    }
    if (channels == 1)
        peaks[1] = peaks[0];
    return level(peaks[0]) | (level(peaks[1]) << 16);
}
