#include "platform/audio/dsp/kcwavefile.h"

#include "platform/audio/dsp/kcpcm16.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr uint32_t HeaderBytes = 44;
constexpr uint32_t MaxDataBytes = 0xFFFFFFFFu - HeaderBytes;
constexpr int ChunkSamples = 4096;

void put16(unsigned char *at, uint32_t value)
{
    at[0] = value & 0xFF;
    at[1] = (value >> 8) & 0xFF;
}

void put32(unsigned char *at, uint32_t value)
{
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}
} // namespace

KcWaveFile::~KcWaveFile()
{
    finish();
}

bool KcWaveFile::open(const std::string &path, int rate, int channels)
{
    if (m_file || rate <= 0 || channels <= 0 || channels > 0xFFFF)
        return false;
    m_error = 0;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return fail();
    m_rate = rate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    if (!writeHeader()) {
        fail();
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool KcWaveFile::writeHeader()
{
    unsigned char header[HeaderBytes];
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, HeaderBytes - 8 + m_dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1); // PCM
    put16(header + 22, m_channels);
    put32(header + 24, m_rate);
    put32(header + 28, m_rate * m_channels * 2);
    put16(header + 32, m_channels * 2);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, m_dataBytes);
    return std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, HeaderBytes, m_file) == HeaderBytes;
}

bool KcWaveFile::write(const float *interleaved, int frames)
{
    if (!m_file || m_failed)
        return false;
    const uint32_t frameBytes = m_channels * 2;
    const uint32_t room = (MaxDataBytes - m_dataBytes) / frameBytes;
    const bool fits = static_cast<uint32_t>(std::max(frames, 0)) <= room;
    size_t left = static_cast<size_t>(fits ? std::max(frames, 0) : room) * m_channels;
    unsigned char chunk[ChunkSamples * 2];
    while (left > 0) {
        const size_t count = std::min<size_t>(left, ChunkSamples);
        for (size_t i = 0; i < count; ++i)
            put16(chunk + 2 * i, static_cast<uint16_t>(kcPcm16(interleaved[i])));
        if (std::fwrite(chunk, 2, count, m_file) != count) {
            m_failed = true;
            return fail();
        }
        m_dataBytes += static_cast<uint32_t>(count * 2);
        interleaved += count;
        left -= count;
    }
    return fits;
}

bool KcWaveFile::finish()
{
    if (!m_file)
        return true;
    // The data reach the disk before the file counts as complete: a full
    // disk can refuse them only now.
    const bool header = writeHeader() && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    if (!header)
        fail();
    const bool ok = header && !m_failed;
    const bool closed = std::fclose(m_file) == 0;
    if (!closed)
        fail();
    m_file = nullptr;
    return ok && closed;
}

bool KcWaveFile::fail()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    return false;
}
