#ifndef KCWAVTAP_H
#define KCWAVTAP_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes float stereo frames as a 16-bit PCM WAVE file of 44100 Hz. Writes
// are buffered and reach the file at flush(), which the silent device calls
// once per refill of its queue, before its mixer sleeps: a reader sees each
// refill as soon as it was mixed, for one system call rather than one per
// block. The header sizes are completed when the tap is destroyed. Used by
// the silent device for tests (KC_AUDIO_TAP). A file that cannot be created
// leaves the tap inert (isOpen false).
class KcWavTap
{
public:
    explicit KcWavTap(const std::string &fileName);
    ~KcWavTap();

    KcWavTap(const KcWavTap &) = delete;
    KcWavTap &operator=(const KcWavTap &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    void write(const float *frames, int count);
    void flush();

private:
    void writeHeader();

    std::FILE *m_file = nullptr;
    std::uint32_t m_dataBytes = 0;
    std::vector<std::int16_t> m_samples;
};

#endif // KCWAVTAP_H
