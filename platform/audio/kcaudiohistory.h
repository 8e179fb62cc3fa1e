#ifndef KCAUDIOHISTORY_H
#define KCAUDIOHISTORY_H

#include <atomic>
#include <cstdint>
#include <memory>

// The ring of a stream's post-chain, pre-volume samples (interleaved float at
// the stream's rate), indexed by the stream's own frame position, so that
// readers take the frames that are being heard rather than the newest
// decoded ones. Holds the last capacity frames.
//
// One writer at a time (write and clear: the stream's mixer thread and its
// transport calls, serialized by the stream's lock) and any number of
// readers on other threads, without a lock: the ring is a sequence lock over
// positions. A writer first announces how far it will write (and a clear
// bumps a generation), then stores the samples, then publishes the new end.
// A reader copies the frames it wants and takes the copy only when nothing
// it copied can have been overwritten meanwhile; otherwise it copies again.
// Neither side allocates or waits on the other.
class KcAudioHistory
{
public:
    KcAudioHistory(int channels, int capacityFrames);

    int channels() const { return m_channels; }
    // Writer: forgets everything; the next write starts at frame position start.
    void clear(std::int64_t start) noexcept;
    // Writer.
    void write(const float *frames, int count) noexcept;
    // Any thread: copies the count frames that end at frame position end
    // into out, zero-filling frames the ring does not hold. Answers how many
    // frames were real (they are the last ones of out).
    int read(float *out, int count, std::int64_t end) const noexcept;

private:
    // One copy; false when a writer may have overwritten part of it.
    bool tryRead(float *out, int count, std::int64_t end, int *real) const noexcept;

    const int m_channels;
    const std::int64_t m_capacity;
    const std::unique_ptr<std::atomic<float>[]> m_ring;
    std::atomic<std::int64_t> m_begin{0};    // oldest frame position held
    std::atomic<std::int64_t> m_end{0};      // one past the newest
    std::atomic<std::int64_t> m_writeEnd{0}; // one past the newest being written
    std::atomic<std::uint64_t> m_generation{0};
};

#endif // KCAUDIOHISTORY_H
