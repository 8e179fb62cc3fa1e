#ifndef KCSPSCRING_H
#define KCSPSCRING_H

#include <atomic>
#include <cstddef>
#include <vector>

// A lock-free single-producer single-consumer ring of floats, sized once at
// construction. One thread writes (the mixer), one thread reads (the SDL
// callback); neither call locks or allocates.
class KcSpscRing
{
public:
    explicit KcSpscRing(std::size_t capacity);

    KcSpscRing(const KcSpscRing &) = delete;
    KcSpscRing &operator=(const KcSpscRing &) = delete;

    // Producer side: values that fit now, and appending up to that many.
    std::size_t writable() const noexcept;
    std::size_t write(const float *data, std::size_t count) noexcept;
    // Consumer side: copies up to count values out; answers how many.
    std::size_t read(float *data, std::size_t count) noexcept;
    std::size_t readable() const noexcept;

private:
    std::vector<float> m_buffer;        // one slot kept free to tell full from empty
    std::atomic<std::size_t> m_head{0}; // next write, owned by the producer
    std::atomic<std::size_t> m_tail{0}; // next read, owned by the consumer
};

#endif // KCSPSCRING_H
