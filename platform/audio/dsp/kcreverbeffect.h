#ifndef KCREVERBEFFECT_H
#define KCREVERBEFFECT_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <array>
#include <vector>

// Settings of the reverb.
struct KcReverbSetting {
    float inputGain = 0.0f;            // into the reverb, -96 .. 0 dB
    float reverbMix = 0.0f;            // level of the reverb added to the dry signal, -96 .. 0 dB
    float reverbTime = 1000.0f;        // decay by 60 dB, 0.001 .. 3000 ms
    float highFrequencyRatio = 0.001f; // high-frequency decay time against reverbTime, 0.001 .. 0.999
};

// A room reverb of eight damped comb filters and four all-pass filters per
// channel (odd channels with slightly longer lines, for width), added to the
// dry signal. setParameters() and parameters() belong to one control thread
// at a time.
class KcReverbEffect : public KcDspUnit
{
public:
    static constexpr int CombCount = 8;
    static constexpr int AllPassCount = 4;

    // False (previous setting kept) when a field is outside its range.
    bool setParameters(const KcReverbSetting &setting);
    KcReverbSetting parameters() const { return m_setting; }

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    struct Line {
        float *data = nullptr;
        int length = 0;
        int position = 0;
    };
    struct Derived {
        float inputGain = 1.0f;
        float mix = 1.0f;
        // Per comb, for even and odd channels: loop gain and damping.
        std::array<std::array<float, CombCount>, 2> feedback{};
        std::array<std::array<float, CombCount>, 2> damping{};
    };

    Derived derive(const KcReverbSetting &setting) const;
    int combLength(int comb, int channel) const;

    KcReverbSetting m_setting;
    KcParameterExchange<Derived> m_exchange;
    int m_rate = 0;
    int m_channels = 0;

    // Mixer side. Lines point into m_storage.
    std::vector<float> m_storage;
    std::vector<Line> m_combs;     // CombCount per channel
    std::vector<float> m_lowPass;  // damping memory, one per comb
    std::vector<Line> m_allPasses; // AllPassCount per channel
};

#endif // KCREVERBEFFECT_H
