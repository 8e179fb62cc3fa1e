/*
 * Moves whole frames through a power-of-two ring between one producer and one consumer. Each side
 * stores only its own position; the release store, paired with the other side's acquire load,
 * makes the samples or the freed room visible before the new position is.
 */
#include "platform/audio/dsp/kccapturequeue.h"

#include <algorithm>
#include <bit>

// 600 stereo frames need 1200 samples, rounded up to 2048 so that a mask can wrap the index.
KcCaptureQueue::KcCaptureQueue(size_t frames, int channels)
    : m_samples(std::bit_ceil(std::max<size_t>(frames * std::max(channels, 1), 2))),
      m_mask(m_samples.size() - 1), m_channels(std::max(channels, 1))
{
}

size_t KcCaptureQueue::push(const float *interleaved, size_t frames) noexcept
{
    const size_t head = m_head.load(std::memory_order_relaxed);
    const size_t tail = m_tail.load(std::memory_order_acquire);
    // Positions run on past the ring size; the unsigned difference stays the fill level even when
    // they overflow.
    const size_t room = (m_samples.size() - (head - tail)) / m_channels;
    const size_t taken = std::min(frames, room);
    const size_t count = taken * m_channels;
    for (size_t i = 0; i < count; ++i)
        m_samples[(head + i) & m_mask] = interleaved[i];
    m_head.store(head + count, std::memory_order_release);
    return taken;
}

size_t KcCaptureQueue::pop(float *interleaved, size_t frames) noexcept
{
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    const size_t head = m_head.load(std::memory_order_acquire);
    const size_t taken = std::min(frames, (head - tail) / m_channels);
    const size_t count = taken * m_channels;
    for (size_t i = 0; i < count; ++i)
        interleaved[i] = m_samples[(tail + i) & m_mask];
    m_tail.store(tail + count, std::memory_order_release);
    return taken;
}
