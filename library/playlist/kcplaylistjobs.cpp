/*
 * Gives each playlist's additions their turn at reading files and ties the thread handles that
 * work for an addition to one job id. A request enters through queueAddition(), waits in m_waiting
 * until startNext() runs it, and gives up its turn in additionRead(), which starts the one behind
 * it. The m_reading entry is the turn itself, held by a running reader or by a first request that
 * has no start yet. Handles added by follow() share the id, so items put aside under one handle
 * can be taken out under another. finish() counts the chains down, and stop() then clears what is
 * left.
 */
#include "library/playlist/kcplaylistjobs.h"

#include <QThread>

#include <utility>

namespace playlist
{

KcPlaylistJobs::KcPlaylistJobs(QObject *parent) : QObject(parent) {}

KcJobId KcPlaylistJobs::queueAddition(ulong playlistId, Start start)
{
    const JobId id = JobId(m_nextId++);
    // The job must be in m_jobs before startNext() runs, because record() and endReading() look up
    // its playlist there. The chain is counted here and not at the start, so a waiting request
    // already counts as processing.
    m_jobs.insert(id, {playlistId, std::nullopt});
    ++m_open[playlistId];
    m_waiting[playlistId].append({id, std::move(start)});
    Q_EMIT additionQueued(playlistId, id);
    // startNext() drops the current turn before it takes the next request, so calling it while an
    // addition is reading would make two read at once.
    if (!m_reading.contains(playlistId))
        startNext(playlistId);
    return id;
}

void KcPlaylistJobs::endReading(JobId id)
{
    const auto job = m_jobs.find(id);
    // The exchange clears the flag as it tests it, so a second call for the same job emits
    // nothing.
    if (job == m_jobs.end() || !std::exchange(job->reading, false))
        return;
    Q_EMIT additionEnded(job->playlistId, id, job->arrived);
}

bool KcPlaylistJobs::ready(JobId id, Start start)
{
    const auto job = m_jobs.constFind(id);
    if (job == m_jobs.cend())
        return false;
    const ulong playlistId = job->playlistId;
    if (const auto waiting = m_waiting.find(playlistId); waiting != m_waiting.end()) {
        for (Request &request : *waiting) {
            if (request.id == id)
                request.start = std::move(start);
        }
    }
    // With job 5 holding the turn without a start and job 6 behind it, ready(6) just stores the
    // start, while ready(5) runs at once. A missing entry reads as None, which matches no id since
    // they count from 1.
    if (m_reading.value(playlistId) == id)
        startNext(playlistId);
    return true;
}

void KcPlaylistJobs::startNext(ulong playlistId)
{
    m_reading.remove(playlistId);
    const auto waiting = m_waiting.find(playlistId);
    if (waiting == m_waiting.end())
        return;
    if (!waiting->constFirst().start) {
        // Its files are still being made known: it holds its turn.
        m_reading.insert(playlistId, waiting->constFirst().id);
        return;
    }
    // The request is copied out because erasing the emptied list invalidates the iterator. Lists
    // are not left empty in the map, which is why constFirst() above needs no check.
    const Request request = waiting->takeFirst();
    if (waiting->isEmpty())
        m_waiting.erase(waiting);
    if (const Qt::HANDLE handle = request.start()) {
        record(handle, request.id);
        m_reading.insert(playlistId, request.id);
    } else {
        // Nothing will report for a request without a handle, so its end is told here and the turn
        // passes on, through as many failed starts as there are in a row.
        endReading(request.id);
        startNext(playlistId);
    }
}

void KcPlaylistJobs::additionRead(Qt::HANDLE handle)
{
    const auto id = m_jobIds.constFind(handle);
    if (id == m_jobIds.cend())
        return;
    const JobId read = *id;
    const ulong playlistId = m_jobs.value(read).playlistId;
    // Several handles can map to one job, and a job may be past its turn: a report from one that
    // does not hold the turn must not start the next request.
    if (m_reading.value(playlistId) != read)
        return;
    endReading(read);
    startNext(playlistId);
}

void KcPlaylistJobs::follow(Qt::HANDLE from, Qt::HANDLE to, bool opens)
{
    const auto id = m_jobIds.constFind(from);
    if (id == m_jobIds.cend() || !to)
        return;
    record(to, *id);
    // A queued addition counts 1; a follower that opens a chain makes it 2, and finish() must then
    // be called twice to reach 0.
    if (opens)
        ++m_open[m_jobs.value(*id).playlistId];
}

void KcPlaylistJobs::record(Qt::HANDLE handle, JobId id)
{
    m_jobIds.insert(handle, id);
    m_playlists.insert(handle, m_jobs.value(id).playlistId);
    // A finished worker is deleted while its job may go on, and a later
    // one may then get its address: the handle goes with the worker. Every
    // signal of the worker has arrived by then.
    connect(static_cast<QThread *>(handle), &QObject::destroyed, this, [this, handle] {
        m_jobIds.remove(handle);
        m_playlists.remove(handle);
    });
}

void KcPlaylistJobs::addPending(Qt::HANDLE handle, const QList<Item> &items)
{
    const auto id = m_jobIds.constFind(handle);
    if (id == m_jobIds.cend())
        return;
    Job &job = m_jobs[*id];
    // Once true, arrived stays true, even after the items were taken or discarded. An empty report
    // still creates a list, so takePending() then answers an empty list instead of nullopt.
    job.arrived = job.arrived || !items.isEmpty();
    std::optional<QList<Item>> &pending = job.pending;
    if (pending)
        pending->append(items);
    else
        pending = items;
}

std::optional<QList<KcPlaylistJobs::Item>> KcPlaylistJobs::takePending(Qt::HANDLE handle)
{
    const auto id = m_jobIds.constFind(handle);
    if (id == m_jobIds.cend())
        return std::nullopt;
    return std::exchange(m_jobs[*id].pending, std::nullopt);
}

void KcPlaylistJobs::discardPending(const QSet<const sdk::playlist::KiPlaylistItem *> &removed)
{
    for (Job &job : m_jobs) {
        if (job.pending)
            job.pending->removeIf([&removed](const Item &entry) { return removed.contains(entry.data()); });
    }
}

bool KcPlaylistJobs::finish(Qt::HANDLE handle)
{
    const ulong playlistId = playlistOf(handle);
    // The entry remains at 0, and isProcessing() tests for entries, not counts, so the playlist
    // looks busy until stop() removes it.
    return --m_open[playlistId] <= 0;
}

QList<Qt::HANDLE> KcPlaylistJobs::stop(ulong playlistId)
{
    m_open.remove(playlistId);
    m_reading.remove(playlistId);
    m_waiting.remove(playlistId);
    QList<std::pair<JobId, bool>> ended;
    // Jobs still to be read are noted with their arrived flag as they are erased, since the queued
    // call runs when the job can no longer be looked up.
    m_jobs.removeIf([playlistId, &ended](const auto &job) {
        if (job.value().playlistId != playlistId)
            return false;
        if (job.value().reading)
            ended.append({job.key(), job.value().arrived});
        return true;
    });
    // Told from the event loop: the caller is inside an edit of the
    // playlist, which a listener must not enter again.
    for (const auto &[id, arrived] : std::as_const(ended))
        QMetaObject::invokeMethod(
            this, [this, playlistId, id, arrived] { Q_EMIT additionEnded(playlistId, id, arrived); },
            Qt::QueuedConnection);
    const QList<Qt::HANDLE> stopped = m_playlists.keys(playlistId);
    for (const Qt::HANDLE handle : stopped) {
        m_jobIds.remove(handle);
        m_playlists.remove(handle);
    }
    return stopped;
}

QList<Qt::HANDLE> KcPlaylistJobs::stopAll()
{
    // The handles are copied before the maps are emptied, as the caller needs them to stop the
    // threads. m_nextId keeps counting, so old ids stay unused.
    const QList<Qt::HANDLE> stopped = m_playlists.keys();
    m_open.clear();
    m_reading.clear();
    m_waiting.clear();
    m_jobs.clear();
    m_jobIds.clear();
    m_playlists.clear();
    return stopped;
}

} // namespace playlist
