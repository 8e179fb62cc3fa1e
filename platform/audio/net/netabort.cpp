/*
 * Pairs an atomic flag with an eventfd; the flag is set before the write, so a waiter woken by the
 * descriptor already sees triggered() as true.
 */
#include "platform/audio/net/netabort.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace audio::net
{

NetAbort::NetAbort() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NetAbort::~NetAbort()
{
    if (m_fd >= 0)
        close(m_fd);
}

void NetAbort::trigger() noexcept
{
    if (m_triggered.exchange(true, std::memory_order_acq_rel))
        return;
    if (m_fd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
    }
}

} // namespace audio::net
