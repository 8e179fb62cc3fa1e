// KcPlaylistManager: the additions queued to the library, the relays of
// its job signals, the items its tracks become, and the end and stopping of
// jobs and save workers.
#include "library/playlist/kcplaylistmanager.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/kclibrarylog.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistfile.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplayliststorage.h"
#include "sdk/kcaddressmask.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/playlist/keplaylisttype.h"

#include <QMetaMethod>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

namespace playlist
{

// True means the request was accepted, not that anything was added. It also comes back for a
// playlist type that takes no files, where nothing is queued. The items themselves arrive later,
// through onNewAudioTracksAvailable.
bool KcPlaylistManager::addFile(ulong playlistId, QString file)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    // addFiles reads lists for audio playlists only, so a filesystem playlist takes a single track
    // here but no playlist file.
    if (KcPlaylistFile::isPlaylistFile(file))
        return addFiles(playlistId, {file});
    if (target->type() == PlaylistTypeAudio || target->type() == PlaylistTypeFilesystem)
        playlistJobs.queueAddition(
            playlistId, [file] { return library::audio::KcAudioLibrary::instance()->addFile(file); });
    return true;
}

bool KcPlaylistManager::addFiles(ulong playlistId, QStringList files)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    if (target->type() != PlaylistTypeAudio)
        return true;
    // An address given as a file plays as a station, and counts as an item
    // that arrived, as a listed station does.
    files.removeIf([this, playlistId](const QString &file) {
        // False leaves the entry in files for the library. An address is taken out whether or not
        // it became a station, so none reaches the library as a path.
        if (!KcStreamAddress::isAddress(file))
            return false;
        // A bare address brings no title, so its host serves as one.
        if (addStation(playlistId, QUrl(file).host(), file)) {
            qCDebug(lcLibrary).noquote()
                << "KcPlaylistManager::addFiles: station added:" << KcAddressMask::masked(file);
            // addStation has just appended the station, so the list's last item is the one to
            // announce.
            Q_EMIT playlistItemAdded(playlistId, playlistItems.value(playlistId).constLast());
        } else {
            qCWarning(lcLibrary).noquote()
                << "KcPlaylistManager::addFiles: not a station:" << KcAddressMask::masked(file);
        }
        return true;
    });
    // One playlist file holds back the whole addition: it is queued with an empty start, and
    // playlistFilesRead or playlistFilesSilent supplies the real one through ready(). If all
    // entries were addresses, an addition with no files is still queued.
    if (std::any_of(files.cbegin(), files.cend(), &KcPlaylistFile::isPlaylistFile))
        readPlaylistFiles(playlistId, playlistJobs.queueAddition(playlistId, {}), files);
    else
        playlistJobs.queueAddition(playlistId, addition(files));
    return true;
}

// The start holds its own copy of the list, so it does not depend on the caller's list still
// existing when the queue runs it.
KcPlaylistJobs::Start KcPlaylistManager::addition(const QStringList &files)
{
    return [files] { return library::audio::KcAudioLibrary::instance()->addFiles(files); };
}

// As in addFiles, a playlist of another type gives true with nothing queued.
bool KcPlaylistManager::addDirs(ulong playlistId, QStringList dirs, bool recursive)
{
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(playlistId);
    if (!target)
        return false;
    if (target->type() == PlaylistTypeAudio)
        playlistJobs.queueAddition(playlistId, [dirs, recursive] {
            return library::audio::KcAudioLibrary::instance()->addDirs(dirs, recursive);
        });
    return true;
}

// Turns a batch of tracks into items that are shown before they are stored. The same item pointers
// go into the manager's list, the job's pending items and the playlist's own list, so the later
// save works on the very objects the views show.
void KcPlaylistManager::onNewAudioTracksAvailable(sdk::library::audio::KdAudioTracks tracks,
                                                  Qt::HANDLE threadId)
{
    // A job stopped or never recorded here adds nothing anywhere.
    const ulong id = playlistJobs.playlistOf(threadId);
    if (tracks.isEmpty() || !id || !playlistItems.contains(id))
        return;
    QList<Item> &list = playlistItems[id];
    QList<Item> created;
    // The slot is looked up by name, so once for the batch rather than once per track.
    const QMetaMethod itemSlot = itemChangedSlot();
    for (const QSharedPointer<sdk::library::audio::KiAudioTrack> &track : std::as_const(tracks)) {
        const auto added = QSharedPointer<KcPlaylistItem>::create();
        added->setEntityWhenNeeded(track, this, itemSlot);
        list.append(added);
        created.append(added);
        Q_EMIT playlistItemAdded(id, added);
    }
    // onTracksSaveFinished takes these items back from the job to give them to a save worker.
    playlistJobs.addPending(threadId, created);
    // The playlist's stored list takes the new items at once, in the order
    // shown; they are written only once their save worker has stored them,
    // so concurrent additions keep the order the user saw.
    if (const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(id))
        target->addItems(created);
    totals.add(id, created);
    grownPlaylists.insert(id);
    // A running timer is left alone: batches that keep coming cannot push the announcement back.
    // The wait is a 200th of the row count in milliseconds, within 100 to 500: 10,000 rows give
    // 50, raised to 100; 60,000 give 300; from 100,000 on it stays at 500.
    if (!appendTimer.isActive()) {
        // A view lays out its whole list again for each announcement: a
        // long list is announced less often, so that its passes keep to a
        // small share of the GUI thread.
        appendTimer.start(int(std::clamp<qsizetype>(list.size() / 200, 100, 500)));
    }
}

// Edits call this first, so that views know of the appended rows before other changes reach them.
// The set is emptied before the signals go out, so a receiver that adds items or comes back here
// neither disturbs the loop nor causes a second announcement.
void KcPlaylistManager::announceAppends()
{
    const QSet<ulong> grown = std::exchange(grownPlaylists, {});
    for (ulong id : grown)
        Q_EMIT playlistDataChanged(id);
}

// Only the reading has ended. The job stays recorded until the handlers of the update, the item
// save or the end of processing call finishJob.
void KcPlaylistManager::onTracksAdditionFinished(Qt::HANDLE threadId)
{
    playlistJobs.additionRead(threadId);
    Q_EMIT tracksAdditionFinished(jobPlaylist(threadId), threadId);
}

void KcPlaylistManager::onTracksSaveStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId)
{
    // The addition's items wait under its job, which the save joins.
    playlistJobs.follow(additionThreadId, threadId, false);
}

void KcPlaylistManager::onTracksSaveFinished(Qt::HANDLE threadId)
{
    const ulong id = jobPlaylist(threadId);
    Q_EMIT tracksSaveFinished(id, threadId);
    const std::optional<QList<Item>> saved = playlistJobs.takePending(threadId);
    // Looked up after the signal, so a playlist that a receiver removed meanwhile gets no save
    // worker.
    const QSharedPointer<sdk::playlist::KiPlaylist> target = m_playlists.value(id);
    if (!saved || !target || !database)
        return;
    const Qt::HANDLE worker = saves.start(database, *saved, target);
    // Without this link the worker's handle would be unknown when onItemsSaveFinished asks for its
    // playlist and finishes it.
    playlistJobs.follow(threadId, worker, false);
}

void KcPlaylistManager::onTracksUpdateStarted(Qt::HANDLE additionThreadId, Qt::HANDLE threadId)
{
    playlistJobs.follow(additionThreadId, threadId, true);
}

void KcPlaylistManager::onTracksUpdateFinished(Qt::HANDLE threadId)
{
    // The job changed tracks of new items, whose relays wait until needed.
    // It follows the addition's last batch: the lists are complete, and
    // their room for more goes before a model takes them.
    if (const ulong id = jobPlaylist(threadId)) {
        announceAppends();
        if (const auto list = playlistItems.find(id); list != playlistItems.end())
            list->squeeze();
        if (const auto own = qSharedPointerObjectCast<KcPlaylist>(m_playlists.value(id)))
            own->squeeze();
        // The update may have changed figures already counted, so the total is dropped rather than
        // added to.
        totals.drop(id);
        Q_EMIT playlistTracksChanged(id);
        if (id == activePlaylistId)
            Q_EMIT currentItemDataChanged();
    }
    finishJob(threadId);
}

void KcPlaylistManager::onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId)
{
    Q_EMIT progress(jobPlaylist(threadId), totalFiles, processedFiles, comment, threadId);
}

void KcPlaylistManager::onItemsSaveFinished(Qt::HANDLE threadId)
{
    // Sent before finishJob, which may end the record that jobPlaylist looks up.
    Q_EMIT itemsSaveFinished(jobPlaylist(threadId), threadId);
    finishJob(threadId);
}

void KcPlaylistManager::onEndOfProcessing(Qt::HANDLE threadId)
{
    // Noted before additionRead, to tell two cases apart: a handle that was never known goes on to
    // finishJob and its warning, one that additionRead made unknown ends quietly.
    const bool known = playlistJobs.knows(threadId);
    playlistJobs.additionRead(threadId);
    // The end of an addition that brought nothing may have removed its
    // playlist, and the playlist's jobs with it (an Open that found
    // nothing): nothing is left to finish.
    if (known && !playlistJobs.knows(threadId))
        return;
    finishJob(threadId);
}

void KcPlaylistManager::finishJob(Qt::HANDLE handle)
{
    if (!playlistJobs.knows(handle)) {
        qCWarning(lcLibrary) << "KcPlaylistManager::finishJob: unknown job" << handle;
        return;
    }
    // Read before finish(), after which the handle may no longer lead to its playlist.
    const ulong id = playlistJobs.playlistOf(handle);
    if (playlistJobs.finish(handle))
        stopPlaylistThreads(id);
}

void KcPlaylistManager::stopPlaylistThreads(ulong playlistId)
{
    for (const Qt::HANDLE handle : playlistJobs.stop(playlistId))
        stopThread(handle);
}

// Library threads are stopped one by one, while save workers are left to saves.stopAll, which
// alone gets the deadline. The result therefore speaks for the save workers only.
bool KcPlaylistManager::stopAllJobs(QDeadlineTimer deadline)
{
    for (const Qt::HANDLE handle : playlistJobs.stopAll()) {
        if (!saves.owns(handle))
            library::audio::KcAudioLibrary::instance()->stopThread(static_cast<QThread *>(handle));
    }
    return saves.stopAll(deadline);
}

// Stores the rows still without an id, playlist by playlist. With saveWorkersStopped false nothing
// is written, since a worker still running may be storing the same items.
void KcPlaylistManager::keepShownItems(bool saveWorkersStopped)
{
    announceAppends();
    for (auto it = m_playlists.cbegin(); it != m_playlists.cend(); ++it) {
        const QSharedPointer<sdk::playlist::KiPlaylist> &target = it.value();
        if (target->temporary())
            continue;
        QList<Item> kept;
        qsizetype lost = 0;
        for (const Item &entry : playlistItems.value(it.key())) {
            if (entry->id() != 0)
                continue;
            const auto *own = qobject_cast<const KcPlaylistItem *>(entry.data());
            // A row can be kept only if its track is stored already, that is, has an id other than
            // 0.
            if (saveWorkersStopped && own && own->track() && own->track()->id() != 0)
                kept.append(entry);
            else
                ++lost;
        }
        QByteArray why = saveWorkersStopped ? "their tracks were not stored" : "a save did not stop";
        if (!kept.isEmpty() && database) {
            try {
                // Each playlist has its own transaction, so an error in one does not keep the next
                // from being stored.
                kdb::KcTransaction transaction(database);
                for (const Item &entry : std::as_const(kept))
                    KcPlaylistStorage::persistItem(*database, entry);
                KcPlaylistStorage::persistPlaylist(*database, target);
                transaction.commit();
                // Done after the commit, so that a failed write leaves the playlist's record of
                // unsaved items as it was.
                if (const auto own = qSharedPointerObjectCast<KcPlaylist>(target))
                    own->forgetUnsaved(kept);
            } catch (const kdb::KexDbException &error) {
                why = error.what();
                // Of five unstored rows, three with stored tracks, two count as lost at first; a
                // failed write makes it five, and the database error replaces the first reason in
                // the log.
                lost += kept.size();
                kept.clear();
            }
        }
        if (lost > 0)
            qCWarning(lcLibrary,
                      "KcPlaylistManager::keepShownItems: %lld rows of the playlist \"%s\" were not kept: %s",
                      qlonglong(lost), qUtf8Printable(target->name()), why.constData());
        else if (!kept.isEmpty())
            qCInfo(lcLibrary, "KcPlaylistManager::keepShownItems: %lld rows of the playlist \"%s\" kept",
                   qlonglong(kept.size()), qUtf8Printable(target->name()));
    }
}

void KcPlaylistManager::dropUnstored(const Playlist &playlist)
{
    const ulong id = sourceOf(playlist);
    if (!knows(id))
        return;
    announceAppends();
    // The jobs are stopped before the walk, and discardPending follows it, so that no save is left
    // holding rows that are gone.
    stopPlaylistThreads(id);
    QList<Item> &list = playlistItems[id];
    QList<Item> unstored;
    const int old = m_currentIndex;
    // Walked from the end, so a removal does not shift the rows still to be visited.
    for (qsizetype row = list.size() - 1; row >= 0; --row) {
        if (list.at(row)->id() != 0)
            continue;
        unstored.append(list.at(row));
        list.removeAt(row);
        // Compared with the old index, not the one being lowered. With current row 3 and rows 1, 3
        // and 5 unstored, rows 3 and 1 count: the index becomes 1, where former row 2 now stands.
        if (id == activePlaylistId && old >= row)
            --m_currentIndex;
    }
    if (unstored.isEmpty())
        return;
    qCWarning(lcLibrary, "KcPlaylistManager::dropUnstored: %lld rows of the playlist \"%s\" were not stored",
              qlonglong(unstored.size()), qUtf8Printable(playlist->name()));
    discardPending(id, unstored);
    playlist->removeItems(unstored);
    for (const Item &entry : std::as_const(unstored))
        playOrder.history().remove(id, entry);
    totals.drop(id);
    KcPlayOrder::closeQueue(list);
    if (m_currentIndex != old)
        Q_EMIT currentItemChanged(old, m_currentIndex);
    Q_EMIT playlistDataChanged(id);
    scheduleToolTips();
}

void KcPlaylistManager::stopThread(Qt::HANDLE handle)
{
    // Ownership must be asked first: any other handle is cast to a QThread for the library, which
    // must not be given a save worker's.
    if (saves.owns(handle))
        saves.stop(handle);
    else
        library::audio::KcAudioLibrary::instance()->stopThread(static_cast<QThread *>(handle));
}

void KcPlaylistManager::discardPending(ulong playlistId, const QList<Item> &removed)
{
    // A stopped worker may still be ending: it is known by its playlist.
    saves.discard(m_playlists.value(playlistId), removed);
    // Compared by pointer, because items waiting for their save all have the id 0.
    QSet<const sdk::playlist::KiPlaylistItem *> gone;
    for (const Item &entry : removed)
        gone.insert(entry.data());
    playlistJobs.discardPending(gone);
}

} // namespace playlist
