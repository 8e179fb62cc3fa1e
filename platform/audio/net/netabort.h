#ifndef NETABORT_H
#define NETABORT_H

// A one-shot abort flag that socket waits can poll on (an eventfd), so that
// closing a stream or freeing the library ends a connect or read at once.
// trigger() and triggered() from any thread; the descriptor lives as long as
// the object.

#include <atomic>

namespace audio::net
{

class NetAbort
{
public:
    NetAbort();
    ~NetAbort();
    NetAbort(const NetAbort &) = delete;
    NetAbort &operator=(const NetAbort &) = delete;

    void trigger() noexcept;
    bool triggered() const noexcept { return m_triggered.load(std::memory_order_acquire); }
    // Readable once triggered; -1 if the descriptor could not be made (then
    // waits fall back to short poll slices that check triggered()).
    int fd() const noexcept { return m_fd; }

private:
    int m_fd = -1;
    std::atomic<bool> m_triggered{false};
};

} // namespace audio::net

#endif // NETABORT_H
