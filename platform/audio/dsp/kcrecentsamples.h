#ifndef KCRECENTSAMPLES_H
#define KCRECENTSAMPLES_H

// A read-only view of the most recent interleaved float frames of a channel,
// oldest first, as up to two spans (a ring buffer's two parts): older, then
// newer. The view does not own the samples.
struct KcRecentSamples {
    const float *older = nullptr;
    int olderFrames = 0;
    const float *newer = nullptr;
    int newerFrames = 0;
    int channels = 0;

    int frames() const noexcept { return olderFrames + newerFrames; }

    // Frame index from the oldest one, 0 .. frames() - 1.
    const float *frame(int index) const noexcept
    {
        return index < olderFrames ? older + static_cast<long>(index) * channels
                                   : newer + static_cast<long>(index - olderFrames) * channels;
    }
};

#endif // KCRECENTSAMPLES_H
