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
// filling silence on underrun (counted in an atomic); it never locks,
// allocates, logs or calls anything else. The mixer thread is the only
// writer. open() fails (null) when SDL's audio cannot start or the device
// does not open.
class KcSdlOutput : public KcAudioOutput
{
public:
    // Names of the SDL output devices; initialises SDL's audio subsystem on
    // first use. Empty when SDL has no audio driver.
    static const std::vector<std::string> &deviceNames();
    // name empty: the system's default output.
    static std::unique_ptr<KcSdlOutput> open(const std::string &name, int bufferFrames);

    ~KcSdlOutput() override;

    std::int64_t consumedFrames() const noexcept override;
    int writableFrames() noexcept override;
    void write(const float *frames, int count) override;

private:
    explicit KcSdlOutput(int bufferFrames);
    static void callback(void *self, unsigned char *stream, int length) noexcept;

    const int m_bufferFrames;
    KcSpscRing m_ring;
    std::uint32_t m_device = 0;
    std::atomic<std::int64_t> m_consumed{0};
    std::atomic<std::int64_t> m_underruns{0};
};

#endif // KCSDLOUTPUT_H
