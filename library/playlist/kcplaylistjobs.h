#ifndef KCPLAYLISTJOBS_H
#define KCPLAYLISTJOBS_H

#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

#include <functional>
#include <optional>

namespace playlist
{

// An addition request, known from its queueing until its playlist's jobs
// end; never reused while the program runs. None is 0.
enum class KcJobId : quint64 { None = 0 };

// The library jobs that work for each playlist, and the additions waiting
// for their turn. Each addition request is a job of its own, known by an
// id given when it is queued; the handles of the threads that do its work
// (the job that reads its files, those that store and complete its tracks,
// the save worker of its items) all map to that id while they live, and the
// items made for its tracks wait under it until their save starts.
//
// Per playlist it counts the open chains of work (processing): an addition
// opens one, each job following it with follow(.., opens) one more, and
// finish() closes one. Additions to one playlist read their files one
// after another. The end of each addition's reading is told once, with
// whether any of its tracks arrived: when its reading job has read its
// files, when no job could start for it, or (from the event loop) when its
// playlist's jobs were stopped first. GUI thread only.
class KcPlaylistJobs : public QObject
{
    Q_OBJECT
public:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    // Starts a library job and answers its handle (null when none started).
    using Start = std::function<Qt::HANDLE()>;

    explicit KcPlaylistJobs(QObject *parent = nullptr);

    bool isProcessing() const { return !m_open.isEmpty(); }
    // Handle -> playlist id of every live job.
    const QMap<Qt::HANDLE, ulong> &handles() const { return m_playlists; }
    bool knows(Qt::HANDLE handle) const { return m_jobIds.contains(handle); }
    // The addition the job of handle works for; None for a handle not known.
    KcJobId jobOf(Qt::HANDLE handle) const { return m_jobIds.value(handle, KcJobId::None); }
    // The playlist of the job, 0 for a handle not known.
    ulong playlistOf(Qt::HANDLE handle) const { return m_playlists.value(handle, 0); }

    // Queues an addition behind the playlist's reading one, if any, and
    // answers its id. An addition queued without start waits, and holds
    // those queued after it, until ready() gives it one.
    KcJobId queueAddition(ulong playlistId, Start start);
    // Gives the addition id the start it waited for; false when it is
    // queued no more (its playlist's jobs were stopped meanwhile).
    bool ready(KcJobId id, Start start);
    // Whether the addition id is queued or working still.
    bool isQueued(KcJobId id) const { return m_jobs.contains(id); }
    // The reading job of handle has read its files: the playlist's next
    // request starts.
    void additionRead(Qt::HANDLE handle);
    // The job with handle to does work of the job of from (nothing when from
    // is not known); opens one more chain of its playlist when opens.
    void follow(Qt::HANDLE from, Qt::HANDLE to, bool opens);

    // Items made for the tracks of the job of handle wait for their save.
    void addPending(Qt::HANDLE handle, const QList<Item> &items);
    // The items waiting under the job of handle, taken out; none when the
    // job has reported no tracks.
    std::optional<QList<Item>> takePending(Qt::HANDLE handle);
    // Removed items wait no more.
    void discardPending(const QSet<const sdk::playlist::KiPlaylistItem *> &removed);

    // Closes one chain of the playlist of handle; true when it has none
    // left (its jobs are then to be stopped with stop()).
    bool finish(Qt::HANDLE handle);
    // Forgets every job of the playlist and its waiting requests; answers
    // the handles of its live jobs, for the caller to stop.
    QList<Qt::HANDLE> stop(ulong playlistId);
    QList<Qt::HANDLE> stopAll();

Q_SIGNALS:
    // Before the addition may start (and so before its end is told).
    void additionQueued(ulong playlistId, playlist::KcJobId job);
    void additionEnded(ulong playlistId, playlist::KcJobId job, bool arrived);

private:
    using JobId = KcJobId;
    struct Job {
        ulong playlistId = 0;
        std::optional<QList<Item>> pending;
        // Its files are still to be read, or being read.
        bool reading = true;
        bool arrived = false;
    };
    struct Request {
        JobId id;
        Start start;
    };

    void startNext(ulong playlistId);
    void record(Qt::HANDLE handle, JobId id);
    void endReading(JobId id);

    quint64 m_nextId = 1;
    QMap<JobId, Job> m_jobs;
    QMap<Qt::HANDLE, JobId> m_jobIds;
    QMap<Qt::HANDLE, ulong> m_playlists;
    QMap<ulong, int> m_open;
    // The addition reading files for a playlist, or the first waiting one
    // when it waits for its start; and those waiting behind it.
    QMap<ulong, JobId> m_reading;
    QMap<ulong, QList<Request>> m_waiting;
};

} // namespace playlist

#endif // KCPLAYLISTJOBS_H
