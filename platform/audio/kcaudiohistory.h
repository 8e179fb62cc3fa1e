#ifndef KCAUDIOHISTORY_H
#define KCAUDIOHISTORY_H

#include <cstdint>
#include <vector>

// The ring of a stream's post-chain, pre-volume samples (interleaved float at
// the stream's rate), indexed by the stream's own frame position, so that
// readers take the frames that are being heard rather than the newest
// decoded ones. Holds the last capacity frames. Not thread-safe: the stream
// guards it with its lock; write and read neither allocate nor lock.
class KcAudioHistory
{
public:
    KcAudioHistory(int channels, int capacityFrames);

    int channels() const { return m_channels; }
    // Forgets everything; the next write starts at frame position start.
    void clear(std::int64_t start) noexcept;
    void write(const float *frames, int count) noexcept;
    // Copies the count frames that end at frame position end into out,
    // zero-filling frames the ring does not hold. Answers how many frames
    // were real (they are the last ones of out).
    int read(float *out, int count, std::int64_t end) const noexcept;

private:
    const int m_channels;
    std::vector<float> m_ring;
    std::int64_t m_capacity;
    std::int64_t m_begin = 0; // oldest frame position held
    std::int64_t m_end = 0;   // one past the newest
};

#endif // KCAUDIOHISTORY_H
