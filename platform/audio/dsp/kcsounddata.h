#ifndef KCSOUNDDATA_H
#define KCSOUNDDATA_H

#include <cstdint>

// Output levels of a block of interleaved float frames. A pure function; any
// thread.
class KcSoundData
{
public:
    // Peak of `count` frames: left in the low 16 bits, right in the high 16
    // bits, each 0 .. 32768 (1.0 full scale, louder held there). Left is the
    // peak of the even channels, right of the odd ones; a mono channel counts
    // for both. 0 for no frames or no channels.
    static uint32_t peakLevels(const float *frames, int count, int channels) noexcept;
};

#endif // KCSOUNDDATA_H
