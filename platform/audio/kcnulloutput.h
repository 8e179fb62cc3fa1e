#ifndef KCNULLOUTPUT_H
#define KCNULLOUTPUT_H

#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcwavtap.h"

#include <atomic>
#include <chrono>
#include <memory>

// Device 0, "No sound": consumes frames on a steady clock from the moment it
// is created and discards them, so positions, ends and fades advance as on a
// real device. With a tap it writes what it consumes to a WAVE file.
class KcNullOutput : public KcAudioOutput
{
public:
    KcNullOutput(int bufferFrames, std::unique_ptr<KcWavTap> tap);

    std::int64_t consumedFrames() const noexcept override;
    int writableFrames() noexcept override;
    void write(const float *frames, int count) override;

private:
    const std::chrono::steady_clock::time_point m_start;
    const int m_bufferFrames;
    std::atomic<std::int64_t> m_produced{0};
    std::unique_ptr<KcWavTap> m_tap;
};

#endif // KCNULLOUTPUT_H
