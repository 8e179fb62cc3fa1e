#ifndef KCVOLUMEEFFECT_H
#define KCVOLUMEEFFECT_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <vector>

// Settings of the volume effect.
struct KcVolumeSetting {
    int channel = 0;     // 0 or -1 every channel, else a mask (bit c = channel c)
    float volume = 1.0f; // linear factor, 0 or more
};

// Multiplies the chosen channels by a factor. A new factor glides in over
// 5 ms, so changes never click. setParameters() and parameters() belong to
// one control thread at a time.
class KcVolumeEffect : public KcDspUnit
{
public:
    // False (previous setting kept) for a negative or non-finite volume or a
    // channel below -1.
    bool setParameters(const KcVolumeSetting &setting);
    KcVolumeSetting parameters() const { return m_setting; }

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    void takeSnapshot() noexcept;

    KcVolumeSetting m_setting;
    KcParameterExchange<KcVolumeSetting> m_exchange;
    int m_channels = 0;
    int m_rampFrames = 1;

    // Mixer side: gain per channel and its glide.
    std::vector<float> m_gain;
    std::vector<float> m_step;
    std::vector<float> m_target;
    int m_rampLeft = 0;
};

#endif // KCVOLUMEEFFECT_H
