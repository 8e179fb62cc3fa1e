/*
 * Blocks admit() on a condition variable while the untaken weight is at the limit; taken() and
 * stop() change the state under the mutex, then wake the waiters.
 */
#include "library/audio/kcreportbackpressure.h"

namespace library::audio
{

void KcReportBackPressure::admit(qsizetype weight)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (given >= Most && !stopped) {
        ++waiters;
        lighter.wait(lock, [this] { return given < Most || stopped; });
        --waiters;
    }
    // Added whole after the check, so the total can pass Most: 7999 and 2000 make 9999.
    given += weight;
}

void KcReportBackPressure::taken(qsizetype weight)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        given -= weight;
    }
    lighter.notify_all();
}

void KcReportBackPressure::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    lighter.notify_all();
}

bool KcReportBackPressure::waiting() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return waiters > 0;
}

} // namespace library::audio
