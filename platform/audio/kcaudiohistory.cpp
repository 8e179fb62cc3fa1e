#include "platform/audio/kcaudiohistory.h"

#include <algorithm>
#include <cstring>

KcAudioHistory::KcAudioHistory(int channels, int capacityFrames)
    : m_channels(channels), m_ring(std::size_t(channels) * capacityFrames), m_capacity(capacityFrames)
{
}

void KcAudioHistory::clear(std::int64_t start) noexcept
{
    m_begin = m_end = start;
}

void KcAudioHistory::write(const float *frames, int count) noexcept
{
    for (int i = 0; i < count; ++i) {
        const std::size_t slot = std::size_t((m_end + i) % m_capacity) * m_channels;
        std::memcpy(&m_ring[slot], frames + std::size_t(i) * m_channels, std::size_t(m_channels) * sizeof(float));
    }
    m_end += count;
    m_begin = std::max(m_begin, m_end - m_capacity);
}

int KcAudioHistory::read(float *out, int count, std::int64_t end) const noexcept
{
    end = std::min(end, m_end);
    const std::int64_t realStart = std::max(end - count, m_begin);
    const int real = int(std::max<std::int64_t>(0, end - realStart));
    const int missing = count - real;
    std::memset(out, 0, std::size_t(missing) * m_channels * sizeof(float));
    for (int i = 0; i < real; ++i) {
        const std::size_t slot = std::size_t((realStart + i) % m_capacity) * m_channels;
        std::memcpy(out + std::size_t(missing + i) * m_channels, &m_ring[slot], std::size_t(m_channels) * sizeof(float));
    }
    return real;
}
