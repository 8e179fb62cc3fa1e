#ifndef KCNULLOUTPUT_H
#define KCNULLOUTPUT_H

#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcwavtap.h"

#include <atomic>
#include <chrono>
#include <memory>

// Device 0, "No sound": consumes its queue on a steady clock and discards
// the frames, so positions, ends and fades advance as on a real device. The
// clock never runs ahead of what was written: a mixer that was late or had
// nothing to play finds the device run dry, as a real one would, and the
// clock starts again from the frames written, at real-time pace, never
// making up for the time it stood. With a tap it writes what it consumes to
// a WAVE file.
class KcNullOutput : public KcAudioOutput
{
public:
    KcNullOutput(int queueFrames, int refillFrames, std::unique_ptr<KcWavTap> tap);

    std::int64_t consumedFrames() const noexcept override;
    int writableFrames() noexcept override;
    void write(const float *frames, int count) override;
    void waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline) override;
    void resume() noexcept override;

private:
    const int m_queueFrames;
    const int m_refillFrames;
    // Steady-clock time (ns) at which device frame 0 played; moved on by the
    // time the mixer had nothing to play. Written by the mixer thread only.
    std::atomic<std::int64_t> m_startNs;
    std::atomic<std::int64_t> m_produced{0};
    std::unique_ptr<KcWavTap> m_tap;
};

#endif // KCNULLOUTPUT_H
