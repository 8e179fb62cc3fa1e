/*
 * Converts float samples to 16-bit PCM and writes them behind a header that is written twice: with
 * zero sizes in open(), and with the real ones in finish(). All writes name their file offset,
 * which append() derives from m_dataBytes, so that counter decides both where data go and what the
 * header states. The first system error is kept in m_error.
 */
#include "platform/audio/dsp/kcwavefile.h"

#include "platform/audio/dsp/kcpcm16.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr uint32_t HeaderBytes = 44;
// Leaves room for the header, so neither the RIFF size field nor the sum of HeaderBytes and
// m_dataBytes can overflow 32 bits.
constexpr uint32_t MaxDataBytes = 0xFFFFFFFFu - HeaderBytes;
constexpr int ChunkSamples = 4096;

// Low byte first, as RIFF requires: 0x1234 is stored as 34 12.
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
    if (m_file >= 0 || rate <= 0 || channels <= 0 || channels > 0xFFFF)
        return false;
    m_error = 0;
    m_file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_file < 0)
        return fail();
    m_rate = rate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    if (!writeHeader()) {
        // Records errno before close() can change it.
        fail();
        ::close(m_file);
        m_file = -1;
        return false;
    }
    return true;
}

bool KcWaveFile::writeHeader()
{
    unsigned char header[HeaderBytes];
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out the first eight bytes of the file, so a file without samples states
    // 36.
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
    size_t done = 0;
    while (done < HeaderBytes) {
        const ssize_t written = ::pwrite(m_file, header + done, HeaderBytes - done, off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

bool KcWaveFile::append(const unsigned char *bytes, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::pwrite(m_file, bytes, count, off_t(HeaderBytes) + off_t(m_dataBytes));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for fail() to record.
            if (written == 0)
                errno = ENOSPC;
            m_failed = true;
            return fail();
        }
        // A partial write counts at once, so the next pass continues right behind it. After an
        // error the count may therefore end inside a frame, which finish() corrects.
        m_dataBytes += static_cast<uint32_t>(written);
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

bool KcWaveFile::write(const float *interleaved, int frames)
{
    if (m_file < 0 || m_failed)
        return false;
    const uint32_t frameBytes = m_channels * 2;
    // Counted in whole frames: an empty stereo file has room for 4294967251 / 4 = 1073741812.
    // Hitting this limit does not set m_failed, so finish() can still succeed.
    const uint32_t room = (MaxDataBytes - m_dataBytes) / frameBytes;
    const bool fits = static_cast<uint32_t>(std::max(frames, 0)) <= room;
    size_t left = static_cast<size_t>(fits ? std::max(frames, 0) : room) * m_channels;
    unsigned char chunk[ChunkSamples * 2];
    while (left > 0) {
        const size_t count = std::min<size_t>(left, ChunkSamples);
        for (size_t i = 0; i < count; ++i)
            put16(chunk + 2 * i, static_cast<uint16_t>(kcPcm16(interleaved[i])));
        if (!append(chunk, count * 2))
            return false;
        interleaved += count;
        left -= count;
    }
    return fits;
}

bool KcWaveFile::finish()
{
    if (m_file < 0)
        return true;
    // A frame the disk took in part is cut off, so that the header counts
    // whole frames and the file holds just what it counts.
    const uint32_t frameBytes = m_channels * 2;
    if (m_dataBytes % frameBytes != 0) {
        // With 4-byte stereo frames, 1002 data bytes become 1000 and the file is cut to 1044. This
        // comes before writeHeader(), which writes the corrected count.
        m_dataBytes -= m_dataBytes % frameBytes;
        if (::ftruncate(m_file, off_t(HeaderBytes + m_dataBytes)) != 0)
            fail();
    }
    // The data reach the disk before the file counts as complete: a full
    // disk can refuse them only now.
    const bool header = writeHeader() && ::fsync(m_file) == 0;
    if (!header)
        fail();
    // A write error from earlier still makes the result false, even when the header and the close
    // succeed.
    const bool ok = header && !m_failed;
    const bool closed = ::close(m_file) == 0;
    if (!closed)
        fail();
    m_file = -1;
    return ok && closed;
}

// Call it right after the failing system call, while errno still belongs to it. Later failures
// leave the first error in place.
bool KcWaveFile::fail()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    return false;
}
