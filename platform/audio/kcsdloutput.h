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
//
// A device whose sound server ends stays open in SDL, which goes on calling
// the callback at real-time pace into nothing; lost() tells it from SDL's
// device status. SDL's drivers keep one connection to the server for all
// devices, so a device can only be opened again after restartAudio().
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
    // Ends SDL's audio, if started, and starts it again, connecting anew to
    // the sound server. Every output open before counts as lost from then
    // on. Not while a mixer writes to an SDL output.
    static void restartAudio();

    ~KcSdlOutput() override;

    std::int64_t consumedFrames() const noexcept override;
    int writableFrames() noexcept override;
    void write(const float *frames, int count) override;
    void waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline) override;
    bool lost() const noexcept override;

private:
    KcSdlOutput(int queueFrames, int refillFrames);
    static void callback(void *self, unsigned char *stream, int length) noexcept;
    int queuedFrames() const noexcept;

    const int m_queueFrames;
    const int m_refillFrames;
    KcSpscRing m_ring;
    std::uint32_t m_device = 0;
    // The start of SDL's audio the device was opened in; a device of an
    // earlier start was closed by SDL and its number may be another's now.
    int m_audioStart = 0;
    std::atomic<std::int64_t> m_consumed{0};
    std::atomic<std::int64_t> m_underruns{0};
    // The mixer's signal while it waits for a refill, else null.
    std::atomic<KcWakeSignal *> m_sleeper{nullptr};
};

#endif // KCSDLOUTPUT_H
