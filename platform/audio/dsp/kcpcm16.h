#ifndef KCPCM16_H
#define KCPCM16_H

#include <cmath>
#include <cstdint>

// A float sample (-1 .. 1) as a 16-bit sample: times 32768, rounded, held to
// the 16-bit range; NaN gives 0. A 16-bit sample divided by 32768 comes back
// unchanged.
inline int16_t kcPcm16(float sample) noexcept
{
    if (std::isnan(sample))
        return 0;
    const float scaled = sample * 32768.0f;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(std::lrint(scaled));
}

#endif // KCPCM16_H
