#ifndef KCOUTPUTRESAMPLER_H
#define KCOUTPUTRESAMPLER_H

#include <memory>

struct SwrContext;

// Converts a stream's interleaved float frames to the device format, float
// stereo at 44100 Hz (libswresample; RAII owner of its context). Mono goes to
// both sides at full level; more channels are mixed down. Streams that are
// already in the device format pass through untouched. create() answers
// null when libswresample refuses the formats. Mixer thread only.
class KcOutputResampler
{
public:
    static std::unique_ptr<KcOutputResampler> create(int rate, int channels);
    ~KcOutputResampler();

    KcOutputResampler(const KcOutputResampler &) = delete;
    KcOutputResampler &operator=(const KcOutputResampler &) = delete;

    // Most output frames that converting inFrames can produce.
    int maxOutput(int inFrames) const;
    // Converts in (null: flush what is held back); answers frames written.
    int convert(const float *in, int inFrames, float *out, int outCapacity);
    // Output frames held back inside the converter.
    int delayFrames() const;

private:
    KcOutputResampler(int rate, SwrContext *swr);

    const int m_rate;
    SwrContext *m_swr; // null when passing through
};

#endif // KCOUTPUTRESAMPLER_H
