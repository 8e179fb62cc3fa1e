#ifndef KCECHOEFFECT_H
#define KCECHOEFFECT_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <vector>

// Settings of the echo.
struct KcEchoSetting {
    float wetDryMix = 50.0f;   // 0 (dry) .. 100 (wet)
    float feedback = 50.0f;    // level of each repeat against the one before, 0 .. 100 percent
    float leftDelay = 500.0f;  // ms between repeats on even channels, 1 .. 2000
    float rightDelay = 500.0f; // ms between repeats on odd channels, 1 .. 2000
    int panDelay = 0;          // 1: repeats alternate between the channels of a pair
};

// Repeats the signal after a delay, each repeat feedback percent of the one
// before: a click comes back after the delay at feedback percent of its level
// in the wet part. A feedback of 100 keeps 99 % per repeat so the loop cannot
// grow without bound. setParameters() and parameters() belong to one control
// thread at a time.
class KcEchoEffect : public KcDspUnit
{
public:
    // False (previous setting kept) when a field is outside its range.
    bool setParameters(const KcEchoSetting &setting);
    KcEchoSetting parameters() const { return m_setting; }

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    void takeSnapshot() noexcept;

    KcEchoSetting m_setting;
    KcParameterExchange<KcEchoSetting> m_exchange;
    int m_rate = 0;
    int m_channels = 0;

    // Mixer side: per channel, a line of input plus repeats.
    std::vector<float> m_lines;
    int m_lineMask = 0;
    int m_write = 0;
    float m_dry = 1.0f;
    float m_wet = 0.0f;
    float m_feedback = 0.0f;
    int m_delay[2] = {1, 1}; // samples, even and odd channels
    bool m_pan = false;
};

#endif // KCECHOEFFECT_H
