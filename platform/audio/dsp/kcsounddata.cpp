#include "platform/audio/dsp/kcsounddata.h"

#include "platform/audio/dsp/kcpcm16.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t level(float peak)
{
    return static_cast<uint32_t>(std::lround(std::min(peak, 1.0f) * 32768.0f));
}
} // namespace

uint32_t KcSoundData::peakLevels(const KcRecentSamples &recent, int frames) noexcept
{
    if (recent.channels <= 0)
        return 0;
    const int total = recent.frames();
    const int taken = std::clamp(frames, 0, total);
    float peaks[2] = {0.0f, 0.0f};
    for (int j = total - taken; j < total; ++j) {
        const float *frame = recent.frame(j);
        for (int c = 0; c < recent.channels; ++c) {
            const float value = std::abs(frame[c]);
            if (value > peaks[c & 1]) // NaN never counts
                peaks[c & 1] = value;
        }
    }
    if (recent.channels == 1)
        peaks[1] = peaks[0];
    return level(peaks[0]) | (level(peaks[1]) << 16);
}

int KcSoundData::copyRecent(const KcRecentSamples &recent, void *buffer, int bytes, bool asFloat) noexcept
{
    if (recent.channels <= 0 || !buffer || bytes <= 0)
        return 0;
    const int frameBytes = recent.channels * (asFloat ? 4 : 2);
    const int taken = std::min(recent.frames(), bytes / frameBytes);
    const int first = recent.frames() - taken;
    auto *floats = static_cast<float *>(buffer);
    auto *shorts = static_cast<int16_t *>(buffer);
    for (int j = 0; j < taken; ++j) {
        const float *frame = recent.frame(first + j);
        for (int c = 0; c < recent.channels; ++c) {
            const int at = j * recent.channels + c;
            if (asFloat)
                floats[at] = frame[c];
            else
                shorts[at] = kcPcm16(frame[c]);
        }
    }
    return taken * frameBytes;
}
