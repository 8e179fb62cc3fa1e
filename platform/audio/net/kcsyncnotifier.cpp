/*
 * Hands sync procedures from the posting threads to one worker, which post() starts on first use.
 * run() takes a job and marks its channel as running in one locked step, so cancel() finds each
 * job either queued or running. Callers must stop posting for a channel before they cancel it, as
 * cancel() does not block later posts.
 */
#include "platform/audio/net/kcsyncnotifier.h"

#include <algorithm>
#include <atomic>
#include <pthread.h>

namespace
{
// Constant-initialised, so it stays readable during static destruction.
std::atomic<bool> destroyed{false};
} // namespace

KcSyncNotifier &KcSyncNotifier::instance()
{
    static KcSyncNotifier notifier;
    return notifier;
}

bool KcSyncNotifier::available() noexcept
{
    return !destroyed.load();
}

KcSyncNotifier::~KcSyncNotifier()
{
    destroyed = true;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void KcSyncNotifier::post(HSTREAM channel, HSYNC sync, SYNCPROC *proc, void *user)
{
    {
        std::lock_guard lock(m_lock);
        if (m_stopping)
            return;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        // Only waiting jobs count: one already running has left the queue, so an event during its
        // procedure is queued and brings another call.
        const bool queued =
            std::any_of(m_jobs.begin(), m_jobs.end(), [sync](const Job &job) { return job.sync == sync; });
        if (!queued)
            m_jobs.push_back(Job{channel, sync, proc, user});
    }
    m_wake.notify_one();
}

void KcSyncNotifier::cancel(HSTREAM channel)
{
    std::unique_lock lock(m_lock);
    std::erase_if(m_jobs, [channel](const Job &job) { return job.channel == channel; });
    // On the notification thread the wait below would be for the caller's own procedure and would
    // not end.
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    m_done.wait(lock, [this, channel] { return m_running != channel; });
}

void KcSyncNotifier::run()
{
    pthread_setname_np(pthread_self(), threadName);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_running = job.channel;
        lock.unlock();
        job.proc(job.sync, job.channel, 0, job.user);
        lock.lock();
        m_running = 0;
        m_done.notify_all();
    }
}
