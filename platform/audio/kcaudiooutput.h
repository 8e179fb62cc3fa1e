#ifndef KCAUDIOOUTPUT_H
#define KCAUDIOOUTPUT_H

#include <chrono>
#include <cstdint>

class KcWakeSignal;

// An output device as the mixer sees it: a sink of 32-bit float stereo frames
// at 44100 Hz that takes them at real-time pace from a queue. The mixer fills
// the queue up to its target and sleeps until it has fallen to the refill
// level, so it wakes once per (target - refill level) of sound. Only the
// mixer thread calls writableFrames, write and waitForRefill; consumedFrames
// may be read from any thread.
class KcAudioOutput
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    virtual ~KcAudioOutput();

    // Frames the device has played so far.
    virtual std::int64_t consumedFrames() const noexcept = 0;
    // Frames the mixer may write now: what fills the queue up to its target.
    virtual int writableFrames() noexcept = 0;
    virtual void write(const float *frames, int count) = 0;
    // Sleeps until the queue has fallen to the refill level, until deadline,
    // or until wake is posted, whichever comes first.
    virtual void waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline) = 0;
    // The mixer had nothing to play and starts writing again.
    virtual void resume() noexcept {}
    // Any thread: the device went away (unplugged, or its sound server
    // ended). What is written is no longer heard, and the device does not
    // come back: a new output must be opened.
    virtual bool lost() const noexcept { return false; }
};

#endif // KCAUDIOOUTPUT_H
