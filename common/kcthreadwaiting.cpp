/*
 * Measures a thread's waiting as wall time less busy time: mark() takes both readings, and
 * waitedSince() and due() compare a later pair with it.
 */
#include "common/kcthreadwaiting.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// The link is resolved at open, so the descriptor stays with the constructing thread, whichever
// thread reads it later.
KcThreadWaiting::KcThreadWaiting() : fd(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}

KcThreadWaiting::~KcThreadWaiting()
{
    if (fd >= 0)
        ::close(fd);
}

std::chrono::nanoseconds KcThreadWaiting::busy() const
{
    if (fd < 0)
        return std::chrono::nanoseconds(0);
    // "run-ns queue-ns slices": read again from the start at every call.
    char text[96];
    // The explicit offset leaves the shared file position alone, so calls on several threads do
    // not disturb each other.
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return std::chrono::nanoseconds(0);
    text[got] = '\0';
    unsigned long long running = 0;
    unsigned long long queued = 0;
    if (std::sscanf(text, "%llu %llu", &running, &queued) != 2)
        return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(running + queued);
}

KcThreadWaiting::Mark KcThreadWaiting::mark() const
{
    return {Clock::now(), busy()};
}

std::chrono::nanoseconds KcThreadWaiting::waitedSince(const Mark &since) const
{
    const Mark now = mark();
    return std::max(std::chrono::nanoseconds(0), (now.wall - since.wall) - (now.busy - since.busy));
}

KcThreadWaiting::Clock::time_point KcThreadWaiting::due(const Mark &since,
                                                        std::chrono::nanoseconds wait) const
{
    // With 10 s of wall time and 4 s busy, 6 s were waited; a wait of 8 s is then due 2 s from
    // now.
    const Mark now = mark();
    const auto waited =
        std::max(std::chrono::nanoseconds(0), (now.wall - since.wall) - (now.busy - since.busy));
    return now.wall + std::max(std::chrono::nanoseconds(0), wait - waited);
}
