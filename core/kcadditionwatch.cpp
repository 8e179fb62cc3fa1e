/*
 * Ties the jobs queued during one add call to a single record and settles that record once: by the
 * first item that arrives, or by the end of its last job without one. The record sits in recording
 * while add runs, so that signals raised inside the call find it, and moves to additions only when
 * still undecided. succeed() and fail() then settle which playlist is shown, and fail() also
 * reports. A record leaves its container before either is called, because both change playlists
 * and so can bring signals back here.
 */
#include "core/kcadditionwatch.h"

#include "core/kcheadformat.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/playlist/kiplaylist.h"

#include <QFileInfo>

#include <utility>

using playlist::KcJobId;
using playlist::KcPlaylistManager;

KcAdditionWatch::KcAdditionWatch(QObject *parent) : QObject(parent)
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    // Within one thread these connections are direct, so what add() emits is handled before
    // follow() looks at the result.
    connect(playlists, &KcPlaylistManager::additionQueued, this, &KcAdditionWatch::onQueued);
    connect(playlists, &KcPlaylistManager::additionEnded, this, &KcAdditionWatch::onEnded);
    connect(playlists, &KcPlaylistManager::playlistRemoved, this, &KcAdditionWatch::onRemoved);
    connect(playlists, &KcPlaylistManager::playlistFileNotice, this, &KcAdditionWatch::onNotice);
    connect(playlists, &KcPlaylistManager::additionUnanswered, this, &KcAdditionWatch::onUnanswered);
}

void KcAdditionWatch::follow(ulong playlistId, const QStringList &files, const QStringList &folders,
                             bool replacing, ulong shownBefore, const std::function<void()> &add)
{
    if (replacing) {
        // An older temporary playlist still waiting for its first item
        // gives way: the later Open wins, and the playlist shown before the
        // older one is the one to show again should this one bring nothing.
        QList<ulong> abandoned;
        // Takes over the fallback of the waiting playlist: if 5 was shown when 8 was made, and 9
        // now comes with shownBefore 8, the loop turns that into 5, since 8 is about to go.
        for (const Addition &older : std::as_const(additions)) {
            if (older.replacing && !older.arrived) {
                abandoned << older.playlistId;
                shownBefore = older.shownBefore;
            }
        }
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        // Removal waits for a second loop because it can lead to onRemoved(), which erases from
        // additions while the first loop would still be walking it.
        for (const ulong id : std::as_const(abandoned)) {
            if (const auto older = playlists->playlist(id); older && older->temporary())
                playlists->removePlaylist(id);
        }
    }
    // Must be set before add() runs: onQueued() hands jobs only to a recording that exists and
    // names the same playlist.
    recording = Addition{playlistId, files, folders, replacing, shownBefore, {}, false};
    add();
    // Empties recording first, so that signals raised while settling no longer match this
    // addition.
    Addition addition = *std::exchange(recording, std::nullopt);
    // No jobs left without an arrival means that add() queued nothing, or that each job ended
    // empty during the call; both fail at once.
    if (addition.arrived)
        succeed(addition);
    else if (addition.jobs.isEmpty())
        fail(addition);
    else
        additions.append(addition);
}

void KcAdditionWatch::onQueued(ulong playlistId, KcJobId job)
{
    // Counts followed and other additions alike, as reading() must answer for both; a missing
    // entry starts at 0.
    ++readingJobs[playlistId];
    if (recording && recording->playlistId == playlistId)
        recording->jobs.append(job);
}

void KcAdditionWatch::itemAdded(ulong playlistId)
{
    // Additions to one playlist read one after another: the item is the
    // oldest one's.
    for (qsizetype i = 0; i < additions.size(); ++i) {
        if (additions[i].playlistId == playlistId) {
            // takeAt() drops the record before succeed() removes other playlists, which can shrink
            // additions; the index is stale afterwards, hence the return.
            succeed(additions.takeAt(i));
            return;
        }
    }
    // Reached only when no older addition to this playlist waits; follow() acts on the flag once
    // add() returns.
    if (recording && recording->playlistId == playlistId)
        recording->arrived = true;
}

// Jobs of an addition already settled by itemAdded() match no record here and only lower the
// count.
void KcAdditionWatch::onEnded(ulong playlistId, KcJobId job, bool arrived)
{
    // With two jobs queued, the first end leaves 1 and the second erases the entry, so reading()
    // turns false exactly when the last one ends.
    if (const auto count = readingJobs.find(playlistId); count != readingJobs.end() && --*count <= 0)
        readingJobs.erase(count);
    if (recording && recording->jobs.removeOne(job)) {
        // An earlier arrival is kept even if this job brought nothing; follow() does the settling.
        recording->arrived = recording->arrived || arrived;
        return;
    }
    for (qsizetype i = 0; i < additions.size(); ++i) {
        Addition &addition = additions[i];
        if (!addition.jobs.removeOne(job))
            continue;
        // With jobs 7 and 8, an empty end of 7 leaves 8 and the addition keeps waiting; an empty
        // end of 8 then fails it. An arrival settles it at once, whatever jobs remain.
        if (arrived)
            succeed(additions.takeAt(i));
        else if (addition.jobs.isEmpty())
            fail(additions.takeAt(i));
        return;
    }
}

void KcAdditionWatch::onRemoved(ulong playlistId)
{
    readingJobs.remove(playlistId);
    // Dropped without failed(), so a playlist closed on purpose raises no message.
    additions.removeIf([playlistId](const Addition &addition) { return addition.playlistId == playlistId; });
}

void KcAdditionWatch::onNotice(ulong playlistId, KcJobId job)
{
    // Lists are read after the addition was queued, before it ends.
    if (recording && recording->playlistId == playlistId && recording->jobs.contains(job)) {
        recording->told = true;
        return;
    }
    for (Addition &addition : additions) {
        if (addition.playlistId == playlistId && addition.jobs.contains(job)) {
            addition.told = true;
            return;
        }
    }
}

void KcAdditionWatch::onUnanswered(ulong playlistId, KcJobId job)
{
    // Null when the job has ended or its addition is settled; the news then changes nothing.
    if (Addition *addition = find(playlistId, job))
        addition->unanswered = true;
}

// The pointer leads into recording or additions and holds only until either changes, so use it at
// once and don't store it.
KcAdditionWatch::Addition *KcAdditionWatch::find(ulong playlistId, KcJobId job)
{
    if (recording && recording->playlistId == playlistId && recording->jobs.contains(job))
        return &*recording;
    for (Addition &addition : additions) {
        if (addition.playlistId == playlistId && addition.jobs.contains(job))
            return &addition;
    }
    return nullptr;
}

void KcAdditionWatch::succeed(const Addition &addition)
{
    // An addition to an existing playlist leaves the active and selected playlists alone.
    if (!addition.replacing)
        return;
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    // keys() is a separate list, so removing playlists inside the loop is harmless; each id is
    // looked up again because it may be gone by then.
    for (const ulong id : playlists->playlists().keys()) {
        const auto list = playlists->playlist(id);
        // The new playlist is temporary too, so its own id has to be excluded.
        if (id != addition.playlistId && list && list->temporary())
            playlists->removePlaylist(id);
    }
    playlists->setActivePlaylist(addition.playlistId);
    playlists->setSelectedPlaylist(addition.playlistId);
}

void KcAdditionWatch::fail(const Addition &addition)
{
    if (addition.replacing) {
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        // The record has already left additions, so onRemoved() finds nothing of it to drop.
        playlists->removePlaylist(addition.playlistId);
        playlists->setSelectedPlaylist(addition.shownBefore);
    }
    // One file nothing could read is told by what its first bytes hold,
    // looked at off this thread: another format than its name says, or
    // damage.
    if (addition.folders.isEmpty() && addition.files.size() == 1 && !addition.told && !addition.unanswered) {
        const QString file = addition.files.constFirst();
        // The answer comes later, when addition may no longer exist, so the id and path are
        // captured by value.
        KcHeadFormat::look(file, this, [this, id = addition.playlistId, file](bool contradicts) {
            const QString name = QFileInfo(file).fileName();
            Q_EMIT failed(
                id, contradicts ? tr("Cannot play %1: the file is not in the format its name says").arg(name)
                                : tr("Cannot play %1: the file cannot be read, or it is damaged").arg(name));
        });
        return;
    }
    Q_EMIT failed(addition.playlistId, failureText(addition));
}

// The order of the tests decides: unanswered paths silence the message even when folders were part
// of the addition. A single file that was neither told nor unanswered is handled in fail() and
// doesn't get here.
QString KcAdditionWatch::failureText(const Addition &addition)
{
    if (addition.unanswered)
        return QString();
    if (!addition.folders.isEmpty()) {
        QStringList names;
        // Folders come first: folder /m/Rock with file /m/a.txt gives "Rock, a.txt".
        for (const QString &path : addition.folders + addition.files)
            names << QFileInfo(path).fileName();
        return tr("Nothing that can be played was found in %1").arg(names.join(QStringLiteral(", ")));
    }
    if (addition.files.size() == 1 && addition.told)
        return QString();
    // The count fills %n and picks the plural form of the translation.
    return tr("Cannot play %n files: they cannot be read, or they are damaged", nullptr,
              int(addition.files.size()));
}
