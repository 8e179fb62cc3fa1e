#ifndef KCPEAKEQUALIZER_H
#define KCPEAKEQUALIZER_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/dsp/kcparameterexchange.h"

#include <array>
#include <optional>
#include <vector>

// One band of the peaking equalizer.
struct KcPeakEqBand {
    int band = 0;           // 0 .. KcPeakEqualizer::MaxBands - 1
    float bandwidth = 1.0f; // octaves; used when q is 0
    float q = 0.0f;         // quality; 0 lets the bandwidth decide
    float centre = 1000.0f; // Hz, above 0 and below half the sample rate
    float gain = 0.0f;      // dB at the centre, -15 .. 15
    int channel = -1;       // -1 every channel, else a mask (bit c = channel c)
};

// A chain of peaking biquads, one per band that has been set, each with the
// exact gain at its centre. A band at 0 dB is skipped. Coefficient changes
// glide over 5 ms so moving a slider never clicks; filter memories carry
// across blocks and changes.
//
// setBand() and band() belong to one control thread at a time (the caller
// serialises them) and need prepare() first, because a band is checked
// against the sample rate.
class KcPeakEqualizer : public KcDspUnit
{
public:
    static constexpr int MaxBands = 32;
    static constexpr float MaxGain = 15.0f;

    // Checks and applies a band; false (previous band kept) when a field is out
    // of range, the centre is not below half the sample rate, or prepare() has
    // not run.
    bool setBand(const KcPeakEqBand &band);
    // Fills in the band numbered band.band; false for a band never set.
    bool band(KcPeakEqBand &band) const;

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() noexcept override;

private:
    struct Coefficients {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        bool operator==(const Coefficients &) const = default;
    };
    struct Snapshot {
        std::array<Coefficients, MaxBands> coefficients{};
        std::array<int, MaxBands> channel{};
    };
    struct BandState {
        Coefficients current;
        Coefficients target;
        Coefficients step;
        int channel = -1;
        int rampLeft = 0;
        bool active = false;
    };

    static std::optional<Coefficients> design(const KcPeakEqBand &band, int rate);
    void publish();
    void takeSnapshot() noexcept;
    void runRamp(BandState &state, float *history, float *data, int frames) noexcept;
    void run(const BandState &state, float *history, float *data, int frames) noexcept;
    bool cascadeFits(int *bands, int &count) const noexcept;
    void runStereoCascade(const int *bands, int count, float *data, int frames) noexcept;
    void keepHistory(float *history, const float *data, int frames, int channel) noexcept;
    bool includes(int mask, int channel) const noexcept;

    // Control side.
    std::array<std::optional<KcPeakEqBand>, MaxBands> m_bands;
    int m_rate = 0;
    int m_channels = 0;
    int m_rampFrames = 1;
    KcParameterExchange<Snapshot> m_exchange;

    // Mixer side. History per band and channel: x[n-1], x[n-2], y[n-1], y[n-2].
    std::array<BandState, MaxBands> m_state;
    std::vector<float> m_history;
};

#endif // KCPEAKEQUALIZER_H
