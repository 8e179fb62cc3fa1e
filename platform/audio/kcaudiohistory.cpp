/*
 * A ring of the latest frames that one writer fills while readers copy from it without a lock.
 * Frames carry absolute positions, and position p lives in slot p % capacity. The writer announces
 * its new end in m_writeEnd, stores the samples, then publishes m_begin and m_end; a reader copies
 * first and afterwards checks the announcement and the generation to learn whether its copy still
 * holds.
 */
#include "platform/audio/kcaudiohistory.h"

#include <algorithm>

namespace
{
// A reader that loses this many races against the writer in a row takes
// silence rather than keep its caller waiting.
constexpr int kReadAttempts = 8;
} // namespace

KcAudioHistory::KcAudioHistory(int channels, int capacityFrames)
    : m_channels(channels), m_capacity(capacityFrames),
      m_ring(new std::atomic<float>[std::size_t(channels) * std::size_t(capacityFrames)]())
{
}

void KcAudioHistory::clear(std::int64_t start) noexcept
{
    // Reveals a jump that positions alone would hide: after a clear back to 0, m_writeEnd is small
    // again and the overwrite test in tryRead would pass old samples.
    m_generation.fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    m_writeEnd.store(start, std::memory_order_relaxed);
    m_begin.store(start, std::memory_order_release);
    m_end.store(start, std::memory_order_release);
}

void KcAudioHistory::write(const float *frames, int count) noexcept
{
    const std::int64_t end = m_end.load(std::memory_order_relaxed);
    const std::int64_t newEnd = end + count;
    // Announced before any sample changes, so a reader that picked up a new sample also sees that
    // its range was being overwritten.
    m_writeEnd.store(newEnd, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    // Only the last capacity frames can be kept.
    const std::int64_t skipped = std::max<std::int64_t>(0, count - m_capacity);
    // With capacity 100, end 250 and count 130, the first 30 frames are skipped and writing starts
    // at slot 280 % 100 = 80.
    const std::size_t samples = std::size_t(count - skipped) * std::size_t(m_channels);
    const float *from = frames + std::size_t(skipped) * std::size_t(m_channels);
    std::size_t at = std::size_t((end + skipped) % m_capacity) * std::size_t(m_channels);
    const std::size_t ringSamples = std::size_t(m_capacity) * std::size_t(m_channels);
    for (std::size_t i = 0; i < samples; ++i) {
        m_ring[at].store(from[i], std::memory_order_relaxed);
        if (++at == ringSamples)
            at = 0;
    }
    // After clear(500) and 30 frames, newEnd - 100 is 430, but the maximum keeps m_begin at 500,
    // so frames from before the clear stay out of reach.
    m_begin.store(std::max(m_begin.load(std::memory_order_relaxed), newEnd - m_capacity),
                  std::memory_order_release);
    m_end.store(newEnd, std::memory_order_release);
}

bool KcAudioHistory::tryRead(float *out, int count, std::int64_t end, int *real) const noexcept
{
    const std::uint64_t generation = m_generation.load(std::memory_order_acquire);
    end = std::min(end, m_end.load(std::memory_order_acquire));
    // A request reaching back past m_begin is cut short: 50 frames ending at 20 with m_begin 0
    // give 20 real ones, preceded by 30 of silence.
    const std::int64_t realStart = std::max(end - count, m_begin.load(std::memory_order_acquire));
    *real = int(std::max<std::int64_t>(0, end - realStart));
    const int missing = count - *real;
    std::fill(out, out + std::size_t(missing) * std::size_t(m_channels), 0.0f);
    float *to = out + std::size_t(missing) * std::size_t(m_channels);
    const std::size_t ringSamples = std::size_t(m_capacity) * std::size_t(m_channels);
    std::size_t at = std::size_t(std::max<std::int64_t>(0, realStart) % m_capacity) * std::size_t(m_channels);
    const std::size_t samples = std::size_t(*real) * std::size_t(m_channels);
    for (std::size_t i = 0; i < samples; ++i) {
        to[i] = m_ring[at].load(std::memory_order_relaxed);
        if (++at == ringSamples)
            at = 0;
    }
    // Whatever a writer stored that this copy saw, its announcement is
    // seen here too.
    std::atomic_thread_fence(std::memory_order_acquire);
    const bool cleared = m_generation.load(std::memory_order_relaxed) != generation;
    // With m_writeEnd 300 and capacity 100, slots of frames below 200 may already hold newer ones.
    const bool overwritten = *real > 0 && realStart < m_writeEnd.load(std::memory_order_relaxed) - m_capacity;
    return !cleared && !overwritten;
}

int KcAudioHistory::read(float *out, int count, std::int64_t end) const noexcept
{
    int real = 0;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (tryRead(out, count, end, &real))
            return real;
    }
    // The last failed attempt may have left mixed samples in out, so all of it is silenced.
    std::fill(out, out + std::size_t(count) * std::size_t(m_channels), 0.0f);
    return 0;
}
