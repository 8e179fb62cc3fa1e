#ifndef KCCAPTUREQUEUE_H
#define KCCAPTUREQUEUE_H

#include <atomic>
#include <cstddef>
#include <vector>

// A lock-free single-producer single-consumer queue of float samples that
// moves whole frames. The producer (mixer thread) and the consumer (a writer
// thread) never wait for each other and never allocate after construction.
class KcCaptureQueue
{
public:
    // Room for at least `frames` frames of `channels` samples.
    KcCaptureQueue(size_t frames, int channels);

    // Producer: appends as many whole frames as fit; answers how many.
    size_t push(const float *interleaved, size_t frames) noexcept;
    // Consumer: takes up to `frames` whole frames; answers how many.
    size_t pop(float *interleaved, size_t frames) noexcept;

private:
    std::vector<float> m_samples;
    size_t m_mask;
    size_t m_channels;
    std::atomic<size_t> m_head{0}; // samples written, advanced by the producer
    std::atomic<size_t> m_tail{0}; // samples read, advanced by the consumer
};

#endif // KCCAPTUREQUEUE_H
