#ifndef KCSDLOUTPUT_H
#define KCSDLOUTPUT_H

#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcspscring.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// An SDL2 output device (RAII owner of the SDL audio device). Threads: the
// SDL callback is the only reader of the ring and only copies from it,
// filling silence on underrun (counted in an atomic); once the ring has
// fallen to the refill level it posts the mixer's wake signal, if the mixer
// sleeps on it. It never locks, allocates, logs or calls anything else. The
// mixer thread is the only writer. open() fails (null) when SDL's audio
// cannot start or the device does not open.
class KcSdlOutput : public KcAudioOutput
{
public:
    // Frames SDL asks for per callback; the refill level must hold a few.
    static constexpr int kPeriodFrames = 1024;

    // Names of the SDL output devices; initialises SDL's audio subsystem on
    // first use. Empty when SDL has no audio driver.
    static const std::vector<std::string> &deviceNames();
    // name empty: the system's default output.
    static std::unique_ptr<KcSdlOutput> open(const std::string &name, int queueFrames, int refillFrames);

    ~KcSdlOutput() override;

    std::int64_t consumedFrames() const noexcept override;
    int writableFrames() noexcept override;
    void write(const float *frames, int count) override;
    void waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline) override;

private:
    KcSdlOutput(int queueFrames, int refillFrames);
    static void callback(void *self, unsigned char *stream, int length) noexcept;
    int queuedFrames() const noexcept;

    const int m_queueFrames;
    const int m_refillFrames;
    KcSpscRing m_ring;
    std::uint32_t m_device = 0;
    std::atomic<std::int64_t> m_consumed{0};
    std::atomic<std::int64_t> m_underruns{0};
    // The mixer's signal while it waits for a refill, else null.
    std::atomic<KcWakeSignal *> m_sleeper{nullptr};
};

#endif // KCSDLOUTPUT_H
