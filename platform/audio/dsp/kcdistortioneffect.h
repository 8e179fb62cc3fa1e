#ifndef KCDISTORTIONEFFECT_H
#define KCDISTORTIONEFFECT_H

#include "platform/audio/dsp/kcbiquad.h"
#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <vector>

// Settings of the distortion.
struct KcDistortionSetting {
    float gain = -18.0f;                   // output level, -60 .. 0 dB
    float edge = 15.0f;                    // drive into the clipper, 0 .. 100
    float postEqCentreFrequency = 2400.0f; // Hz, 100 .. 8000
    float postEqBandwidth = 2400.0f;       // Hz, 100 .. 8000
    float preLowpassCutoff = 8000.0f;      // Hz, 100 .. 8000
};

// Low-pass, soft clipper driven by edge, band-pass around the post-EQ centre,
// output gain. Filter frequencies above 0.45 of the sample rate are held
// there. setParameters() and parameters() belong to one control thread at a
// time.
class KcDistortionEffect : public KcDspUnit
{
public:
    // False (previous setting kept) when a field is outside its range.
    bool setParameters(const KcDistortionSetting &setting);
    KcDistortionSetting parameters() const { return m_setting; }

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    struct Derived {
        KcBiquad lowPass;
        KcBiquad bandPass;
        float drive = 1.0f;
        float normaliser = 1.0f;
        float gain = 1.0f;
    };

    Derived derive(const KcDistortionSetting &setting) const;

    KcDistortionSetting m_setting;
    KcParameterExchange<Derived> m_exchange;
    int m_rate = 0;
    int m_channels = 0;

    // Mixer side: two filter memories per channel.
    std::vector<float> m_state;
};

#endif // KCDISTORTIONEFFECT_H
