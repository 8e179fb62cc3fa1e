/*
 * Moves floats between two threads through a circular buffer without a lock. Each side changes
 * only its own index, and stores it with release order after copying; the other side loads it with
 * acquire order, so it never sees an index ahead of the samples.
 */
#include "platform/audio/kcspscring.h"

#include <algorithm>
#include <cstring>

KcSpscRing::KcSpscRing(std::size_t capacity) : m_buffer(capacity + 1) {}

std::size_t KcSpscRing::writable() const noexcept
{
    const std::size_t head = m_head.load(std::memory_order_relaxed);
    const std::size_t tail = m_tail.load(std::memory_order_acquire);
    // Adding the size first keeps the unsigned sum from wrapping. With 5 slots, head 1 and tail 3,
    // it gives 6 % 5 = 1 free, beside 3 queued.
    return (tail + m_buffer.size() - head - 1) % m_buffer.size();
}

std::size_t KcSpscRing::readable() const noexcept
{
    const std::size_t head = m_head.load(std::memory_order_acquire);
    const std::size_t tail = m_tail.load(std::memory_order_relaxed);
    return (head + m_buffer.size() - tail) % m_buffer.size();
}

std::size_t KcSpscRing::write(const float *data, std::size_t count) noexcept
{
    count = std::min(count, writable());
    const std::size_t head = m_head.load(std::memory_order_relaxed);
    // Copies up to the end, then from slot 0: 3 values at head 3 of 5 slots go to 3, 4 and 0.
    const std::size_t first = std::min(count, m_buffer.size() - head);
    std::memcpy(m_buffer.data() + head, data, first * sizeof(float));
    std::memcpy(m_buffer.data(), data + first, (count - first) * sizeof(float));
    m_head.store((head + count) % m_buffer.size(), std::memory_order_release);
    return count;
}

std::size_t KcSpscRing::read(float *data, std::size_t count) noexcept
{
    count = std::min(count, readable());
    const std::size_t tail = m_tail.load(std::memory_order_relaxed);
    const std::size_t first = std::min(count, m_buffer.size() - tail);
    std::memcpy(data, m_buffer.data() + tail, first * sizeof(float));
    std::memcpy(data + first, m_buffer.data(), (count - first) * sizeof(float));
    // Stored last, as the producer may overwrite these slots from now on.
    m_tail.store((tail + count) % m_buffer.size(), std::memory_order_release);
    return count;
}
