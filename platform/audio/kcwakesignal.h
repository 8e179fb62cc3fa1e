#ifndef KCWAKESIGNAL_H
#define KCWAKESIGNAL_H

#include <chrono>

#include <semaphore.h>

// Wakes the mixer thread from other threads: API calls that start a stream,
// the device when its queue runs low, shutdown. RAII owner of a POSIX
// semaphore, so post() neither locks nor allocates and may be called from
// the SDL callback. Posts that arrive while the sleeper is awake are merged
// into one wake-up. One thread sleeps on it at a time.
class KcWakeSignal
{
public:
    KcWakeSignal() noexcept;
    ~KcWakeSignal();

    KcWakeSignal(const KcWakeSignal &) = delete;
    KcWakeSignal &operator=(const KcWakeSignal &) = delete;

    // Any thread.
    void post() noexcept;
    // Sleeps until a post or until deadline (time_point::max(): until a
    // post), then consumes every post made so far.
    void waitUntil(std::chrono::steady_clock::time_point deadline) noexcept;

private:
    sem_t m_semaphore;
};

#endif // KCWAKESIGNAL_H
