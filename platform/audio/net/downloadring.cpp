/*
 * Hands bytes from a writing thread to a reading one through a bounded circular buffer, with one
 * mutex over all state. The queued bytes are the m_size bytes from m_head on, wrapping at the end.
 * A full ring blocks write() and an empty one blocks read(), each until the other side notifies.
 * finish() lets the reader drain what is left, while abort() releases both sides at once and
 * leaves the rest unread.
 */
#include "platform/audio/net/downloadring.h"

#include <algorithm>
#include <cstring>

namespace audio::net
{

// At least one byte, since a size of 0 would divide by zero in the index arithmetic.
DownloadRing::DownloadRing(size_t capacity) : m_buffer(std::max<size_t>(capacity, 1)) {}

bool DownloadRing::write(const uint8_t *data, size_t length)
{
    std::unique_lock lock(m_mutex);
    while (length > 0) {
        m_writable.wait(lock, [this] { return m_aborted || m_size < m_buffer.size(); });
        // Part of the data may already be in the ring by now.
        if (m_aborted)
            return false;
        // Read anew each round, because setCapacity() can replace the buffer while this waits.
        const size_t capacity = m_buffer.size();
        const size_t tail = (m_head + m_size) % capacity;
        // Limited by the data, the free space and the distance to the buffer's end. With capacity
        // 10, head 7 and 2 queued, 5 bytes go in as 1 at slot 9, then 4 from slot 0.
        const size_t take = std::min({length, capacity - m_size, capacity - tail});
        std::memcpy(m_buffer.data() + tail, data, take);
        m_size += take;
        data += take;
        length -= take;
        // Notified for each piece: with data larger than the ring, the reader has to make room
        // before the next wait can end.
        m_readable.notify_all();
    }
    return true;
}

void DownloadRing::finish()
{
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_readable.notify_all();
}

void DownloadRing::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_readable.notify_all();
    m_writable.notify_all();
}

DownloadRing::ReadResult DownloadRing::read(uint8_t *data, size_t length, size_t &taken,
                                            std::chrono::steady_clock::time_point deadline)
{
    taken = 0;
    std::unique_lock lock(m_mutex);
    // One byte is enough, so a read can answer with fewer than length bytes.
    const auto ready = [this] { return m_aborted || m_size > 0 || m_finished; };
    if (deadline == std::chrono::steady_clock::time_point::max())
        m_readable.wait(lock, ready);
    else if (!m_readable.wait_until(lock, deadline, ready))
        return ReadResult::TimedOut;
    if (m_aborted)
        return ReadResult::Aborted;
    // Nothing queued and no abort means that m_finished ended the wait. Bytes still queued after
    // finish() are answered as Data first.
    if (m_size == 0)
        return ReadResult::End;
    const size_t capacity = m_buffer.size();
    while (taken < length && m_size > 0) {
        const size_t take = std::min({length - taken, m_size, capacity - m_head});
        std::memcpy(data + taken, m_buffer.data() + m_head, take);
        m_head = (m_head + take) % capacity;
        m_size -= take;
        taken += take;
    }
    m_writable.notify_all();
    return ReadResult::Data;
}

bool DownloadRing::waitFor(size_t bytes, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    m_readable.wait_until(lock, deadline,
                          [this, bytes] { return m_aborted || m_finished || m_size >= bytes; });
    // Tests the level again, as the wait also ends at the deadline or on finish(), where fewer
    // bytes may be queued. More bytes than the capacity cannot be reached unless the ring grows.
    return !m_aborted && m_size >= bytes;
}

size_t DownloadRing::size() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

size_t DownloadRing::capacity() const
{
    std::lock_guard lock(m_mutex);
    return m_buffer.size();
}

bool DownloadRing::finished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

void DownloadRing::setCapacity(size_t capacity)
{
    std::lock_guard lock(m_mutex);
    // Never shrinks below what is queued: asking for 100 with 300 queued gives 300, and no byte is
    // lost.
    capacity = std::max({capacity, m_size, size_t(1)});
    if (capacity == m_buffer.size())
        return;
    std::vector<uint8_t> buffer(capacity);
    const size_t old = m_buffer.size();
    // Lays the bytes out from slot 0: with 10 old slots, head 8 and 4 queued, slots 8, 9, 0, 1
    // become 0 to 3. That is why m_head restarts at 0.
    for (size_t i = 0; i < m_size; ++i)
        buffer[i] = m_buffer[(m_head + i) % old];
    m_buffer.swap(buffer);
    m_head = 0;
    // A larger ring may have room for a writer that was waiting on the full one.
    m_writable.notify_all();
}

} // namespace audio::net
