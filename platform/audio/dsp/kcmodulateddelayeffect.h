#ifndef KCMODULATEDDELAYEFFECT_H
#define KCMODULATEDDELAYEFFECT_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <vector>

// Settings of the chorus and the flanger. Defaults are the chorus's.
struct KcModulatedDelaySetting {
    float wetDryMix = 50.0f; // 0 (dry) .. 100 (wet)
    float depth = 10.0f;     // modulation of the delay, 0 .. 100 percent
    float feedback = 25.0f;  // -99 .. 99 percent
    float frequency = 1.1f;  // modulation rate, 0 .. 10 Hz
    int waveform = 1;        // 0 triangle, 1 sine
    float delay = 16.0f;     // ms, 0 .. 20 (chorus) or 0 .. 4 (flanger)
    int phase = 3;           // right against left: 0 -180, 1 -90, 2 0, 3 90, 4 180 degrees
};

// Chorus and flanger: each channel passes a delay line whose length swings
// around the set delay by depth percent, fed back into itself, mixed with
// the dry signal. Even channels follow the left modulator, odd channels the
// right one. setParameters() and parameters() belong to one control thread at
// a time.
class KcModulatedDelayEffect : public KcDspUnit
{
public:
    enum class Kind { Chorus, Flanger };

    explicit KcModulatedDelayEffect(Kind kind);

    static KcModulatedDelaySetting defaults(Kind kind);

    // False (previous setting kept) when a field is outside its range.
    bool setParameters(const KcModulatedDelaySetting &setting);
    KcModulatedDelaySetting parameters() const { return m_setting; }

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    void takeSnapshot() noexcept;

    float m_maxDelay;
    KcModulatedDelaySetting m_setting;
    KcParameterExchange<KcModulatedDelaySetting> m_exchange;
    int m_rate = 0;
    int m_channels = 0;

    // Mixer side.
    std::vector<float> m_lines; // one line per channel, m_lineMask + 1 samples each
    int m_lineMask = 0;
    int m_write = 0;
    double m_phase = 0.0; // modulator position in cycles, 0 .. 1
    double m_phaseStep = 0.0;
    float m_dry = 1.0f;
    float m_wet = 0.0f;
    float m_feedback = 0.0f;
    float m_baseDelay = 1.0f; // samples
    float m_depth = 0.0f;
    float m_rightOffset = 0.0f; // cycles
    int m_waveform = 1;
};

#endif // KCMODULATEDDELAYEFFECT_H
