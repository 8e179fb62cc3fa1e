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
    // Only the last capacity frames can be kept.
    const int skipped = int(std::max<std::int64_t>(0, count - m_capacity));
    const float *from = frames + std::size_t(skipped) * m_channels;
    const std::int64_t kept = count - skipped;
    const std::int64_t at = (m_end + skipped) % m_capacity;
    const std::int64_t first = std::min(kept, m_capacity - at);
    std::memcpy(&m_ring[std::size_t(at) * m_channels], from, std::size_t(first) * m_channels * sizeof(float));
    std::memcpy(m_ring.data(), from + std::size_t(first) * m_channels,
                std::size_t(kept - first) * m_channels * sizeof(float));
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
    float *to = out + std::size_t(missing) * m_channels;
    const std::int64_t at = realStart % m_capacity;
    const std::int64_t first = std::min<std::int64_t>(real, m_capacity - at);
    std::memcpy(to, &m_ring[std::size_t(at) * m_channels], std::size_t(first) * m_channels * sizeof(float));
    std::memcpy(to + std::size_t(first) * m_channels, m_ring.data(),
                std::size_t(real - first) * m_channels * sizeof(float));
    return real;
}
