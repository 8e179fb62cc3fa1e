/*
 * Writes the header twice: first with a data size of zero, then from the destructor, which seeks
 * back once m_dataBytes holds the total. In between, write() converts and appends samples. Without
 * an open file each of these steps is skipped.
 */
#include "platform/audio/kcwavtap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Holds more than one refill of the silent device (100 ms, 17,640 bytes), so
// that the buffer never spills between two flushes.
constexpr std::size_t kBufferBytes = 64 * 1024;

// Stores the lowest byte first whatever the host's byte order, as WAVE requires: 44100 becomes 44
// AC 00 00 in hex.
void put32(unsigned char *at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void put16(unsigned char *at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}
} // namespace

KcWavTap::KcWavTap(const std::string &fileName) : m_file(std::fopen(fileName.c_str(), "wb"))
{
    if (!m_file)
        return;
    // Has to come before any other operation on the stream.
    std::setvbuf(m_file, nullptr, _IOFBF, kBufferBytes);
    writeHeader();
}

KcWavTap::~KcWavTap()
{
    if (!m_file)
        return;
    std::fseek(m_file, 0, SEEK_SET);
    writeHeader();
    std::fclose(m_file);
}

void KcWavTap::writeHeader()
{
    unsigned char header[44];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(header + 4, 36 + m_dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, two channels, 44100 frames a second, 4 bytes a frame, 16 bits a
    // sample.
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, 2);
    put32(header + 24, 44100);
    put32(header + 28, 44100 * 4);
    put16(header + 32, 4);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, m_dataBytes);
    std::fwrite(header, 1, sizeof header, m_file);
    std::fflush(m_file);
}

void KcWavTap::write(const float *frames, int count)
{
    if (!m_file)
        return;
    m_samples.resize(std::size_t(count) * 2);
    // Clamped first, since 1.5 would not fit in 16 bits. Full scale is symmetric: 1.0 gives 32767
    // and -1.0 gives -32767.
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        m_samples[i] = static_cast<std::int16_t>(std::lrint(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
    std::fwrite(m_samples.data(), sizeof(std::int16_t), m_samples.size(), m_file);
    m_dataBytes += std::uint32_t(m_samples.size() * sizeof(std::int16_t));
}

void KcWavTap::flush()
{
    if (m_file)
        std::fflush(m_file);
}
