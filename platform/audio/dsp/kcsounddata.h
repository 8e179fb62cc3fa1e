#ifndef KCSOUNDDATA_H
#define KCSOUNDDATA_H

#include "platform/audio/dsp/kcrecentsamples.h"

#include <cstdint>

// Levels and sample data read from the most recent frames of a channel.
// Pure functions over the view; safe on any thread that may read the samples.
class KcSoundData
{
public:
    // Peak of the last `frames` frames of recent (fewer when fewer are there):
    // left in the low 16 bits, right in the high 16 bits, each 0 .. 32768
    // (1.0 full scale). Left is the peak of the even channels, right of the odd
    // ones; a mono channel counts for both. 0 for an empty view.
    static uint32_t peakLevels(const KcRecentSamples &recent, int frames) noexcept;

    // Copies the most recent whole frames that fit in `bytes` into buffer,
    // oldest first, as 16-bit samples or as floats; answers the bytes written
    // (0 when nothing is there or nothing fits).
    static int copyRecent(const KcRecentSamples &recent, void *buffer, int bytes, bool asFloat) noexcept;
};

#endif // KCSOUNDDATA_H
