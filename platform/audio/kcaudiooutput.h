#ifndef KCAUDIOOUTPUT_H
#define KCAUDIOOUTPUT_H

#include <cstdint>

// An output device as the mixer sees it: a sink of 32-bit float stereo frames
// at 44100 Hz that takes them at real-time pace. Only the mixer thread calls
// writableFrames and write; consumedFrames may be read from any thread.
class KcAudioOutput
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    virtual ~KcAudioOutput();

    // Frames the device has played so far.
    virtual std::int64_t consumedFrames() const noexcept = 0;
    // Frames the mixer may write now without overfilling the device buffer.
    virtual int writableFrames() noexcept = 0;
    virtual void write(const float *frames, int count) = 0;
};

#endif // KCAUDIOOUTPUT_H
