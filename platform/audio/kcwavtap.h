#ifndef KCWAVTAP_H
#define KCWAVTAP_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes float stereo frames as a 16-bit PCM WAVE file of 44100 Hz. The data
// is flushed after every write so that a reader sees it at once; the header
// sizes are completed when the tap is destroyed. Used by the silent device
// for tests (KC_AUDIO_TAP). A file that cannot be created leaves the tap
// inert (isOpen false).
class KcWavTap
{
public:
    explicit KcWavTap(const std::string &fileName);
    ~KcWavTap();

    KcWavTap(const KcWavTap &) = delete;
    KcWavTap &operator=(const KcWavTap &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    void write(const float *frames, int count);

private:
    void writeHeader();

    std::FILE *m_file = nullptr;
    std::uint32_t m_dataBytes = 0;
    std::vector<std::int16_t> m_samples;
};

#endif // KCWAVTAP_H
