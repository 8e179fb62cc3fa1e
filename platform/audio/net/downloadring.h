#ifndef DOWNLOADRING_H
#define DOWNLOADRING_H

// The byte ring between a stream's download thread (the one writer) and the
// thread that decodes the stream (the one reader). Block mode: the writer
// waits while the ring is full, so a full ring stops reading from the server.
// One mutex guards everything; both sides may wait on it, so neither side may
// be a real-time thread. Any thread may ask size and capacity, finish or abort.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace audio::net
{

class DownloadRing
{
public:
    explicit DownloadRing(size_t capacity);

    // Appends all bytes, waiting for room; false once the ring was aborted.
    bool write(const uint8_t *data, size_t length);
    // The writer has ended: readers take what is left, then see the end.
    void finish();
    // Ends both sides at once; every wait returns.
    void abort();

    enum class ReadResult { Data, End, Aborted, TimedOut };
    // Takes up to length bytes once there are any; waits at most until the
    // deadline (time_point::max() waits for ever).
    ReadResult
    read(uint8_t *data, size_t length, size_t &taken,
         std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
    // Waits until at least `bytes` are held (or the writer ended, or the ring
    // was aborted, or the deadline passed); true when they are held.
    bool waitFor(size_t bytes, std::chrono::steady_clock::time_point deadline);

    size_t size() const;
    size_t capacity() const;
    bool finished() const;
    // Changes the capacity, keeping the bytes held (never below their count).
    void setCapacity(size_t capacity);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_readable;
    std::condition_variable m_writable;
    std::vector<uint8_t> m_buffer;
    size_t m_head = 0;
    size_t m_size = 0;
    bool m_finished = false;
    bool m_aborted = false;
};

} // namespace audio::net

#endif // DOWNLOADRING_H
