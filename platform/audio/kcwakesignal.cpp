/*
 * Puts one thread to sleep on a counting semaphore that starts at zero, so a post made before the
 * sleep begins still ends it.
 */
#include "platform/audio/kcwakesignal.h"

#include <cerrno>
#include <ctime>

KcWakeSignal::KcWakeSignal() noexcept
{
    sem_init(&m_semaphore, 0, 0);
}

KcWakeSignal::~KcWakeSignal()
{
    sem_destroy(&m_semaphore);
}

void KcWakeSignal::post() noexcept
{
    sem_post(&m_semaphore);
}

void KcWakeSignal::waitUntil(std::chrono::steady_clock::time_point deadline) noexcept
{
    if (deadline == std::chrono::steady_clock::time_point::max()) {
        while (sem_wait(&m_semaphore) != 0 && errno == EINTR) {
        }
    } else {
        // steady_clock is CLOCK_MONOTONIC on Linux.
        const auto since = deadline.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        const timespec at{
            time_t(seconds.count()),
            long(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
        // An interrupted wait starts over; the deadline is absolute, so this does not lengthen it.
        while (sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &at) != 0 && errno == EINTR) {
        }
    }
    // After three posts, one ended the wait and two are removed here.
    while (sem_trywait(&m_semaphore) == 0) {
    }
}
