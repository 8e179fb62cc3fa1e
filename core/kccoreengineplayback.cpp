// KcCoreEngine: playing, pausing, stopping and stepping, the end of a
// track, items that cannot be played and missing files.
#include "core/kccoreengine.h"

#include "core/kcadditionwatch.h"
#include "core/kccoreengineshared.h"
#include "core/kccorelog.h"
#include "core/kcpathcheck.h"
#include "core/kcplayersettings.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/audio/kctracklength.h"
#include "sdk/library/ketracktype.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;
using Phase = KcPlaybackState::Phase;

namespace
{

// Counts a play of the item in its statistics, stored on a library worker.
// A count the library could not store is taken back (the library tells the
// loss), unless the item was counted again meanwhile.
void countPlay(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    const QDateTime lastPlays = item->lastPlays();
    const int plays = item->playsCount();
    item->setLastPlays(QDateTime::currentDateTime());
    item->setPlaysCount(plays + 1);
    if (const auto track = kccore::audioTrackOf(item))
        KcAudioLibrary::instance()->saveTrackInThread(
            track, [weak = item.toWeakRef(), lastPlays, plays](bool stored) {
                const auto counted = weak.toStrongRef();
                if (stored || !counted || counted->playsCount() != plays + 1)
                    return;
                counted->setPlaysCount(plays);
                counted->setLastPlays(lastPlays);
            });
}

} // namespace

bool KcCoreEngine::checkItemFile(Item item, bool *silent)
{
    if (!item)
        return false;
    if (item->type() == TrackTypeStream)
        return true;
    const std::optional<bool> looked = KcPathCheck::exists(item->file());
    if (silent)
        *silent = !looked;
    if (!looked)
        return false;
    const bool fileExists = *looked;
    if (item->exists() && !fileExists) {
        item->setExists(false);
        if (const auto track = kccore::audioTrackOf(item))
            KcAudioLibrary::instance()->saveTrackInThread(track);
        return false;
    }
    if (!item->exists() && fileExists) {
        item->setExists(true);
        if (const auto track = kccore::audioTrackOf(item))
            KcAudioLibrary::instance()->updateTrackTags(track);
    }
    return item->exists();
}

void KcCoreEngine::seek(int milliseconds)
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!engine || !item)
        return;
    // The end of the seek bar is the rounded length, which may lie past the
    // stream's end: it goes to the stream's last second instead.
    int target = item->start() + milliseconds;
    const int streamEnd = engine->length(UnitMilliseconds);
    if (streamEnd > 0)
        target = std::min(target, (streamEnd - 1) / 1000 * 1000);
    engine->setPosition(target, UnitMilliseconds);
}

bool KcCoreEngine::slotPlayTrack(Item item)
{
    return playItem(item, false);
}

bool KcCoreEngine::playItem(const Item &item, bool skipping)
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!item || !engine)
        return false;
    // What plays or opens now is stopped as the user's Stop would: the
    // display shows it stopped, and nothing moves on from it.
    const bool busy =
        playback.is(Phase::Opening) || playback.is(Phase::Paused) || engine->state() != StateStopped;
    playback.stop();
    if (busy)
        engine->stop();
    // A station stopped here loses what it told, even before its stop
    // arrives; its title starts again with each play.
    forgetStreamInfo();
    reportedPosition = -1;
    if (bool silent = false; !checkItemFile(item, &silent)) {
        refuseMissingFile(item, silent);
        return false;
    }
    KcPlaylistManager::instance()->setCurrentItem(item);
    // The start-up resume belongs to the item it was stored for: a move on
    // from its failure keeps only whether it pauses, anything else drops it.
    if (item != resumeItem) {
        const bool paused = onReady == OnReady::ResumePaused || onReady == OnReady::PauseAtStart;
        onReady = skipping && paused ? OnReady::PauseAtStart : OnReady::PlayFromStart;
        resumeItem.reset();
    }
    // A stream's clock starts again with each play.
    streamTime.invalidate();
    playback.open(item, skipping);
    if (engine->open(item->file()))
        return true;
    playback.stop();
    return false;
}

bool KcCoreEngine::slotPlay()
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!engine)
        return false;
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!item)
        return false;
    if (bool silent = false; !checkItemFile(item, &silent)) {
        refuseMissingFile(item, silent);
        return false;
    }
    if (!engine->isOpened())
        return slotPlayTrack(item);
    const int state = engine->state();
    const bool atStart = engine->position(UnitSeconds) == 0;
    if (state == StatePaused || (state == StateStopped && !atStart) || playback.is(Phase::Paused)) {
        if (playback.resume())
            countPlay(item);
        return engine->play();
    }
    if (state != StatePlaying && state != StateStopped)
        return false;
    const OnReady how = std::exchange(onReady, OnReady::PlayFromStart);
    const bool resumed = how == OnReady::ResumePlaying || how == OnReady::ResumePaused;
    const bool paused = how == OnReady::ResumePaused || how == OnReady::PauseAtStart;
    // A stream made ready counts as played once, when it is heard: one held
    // paused counts when it plays.
    if (playback.ready(paused))
        countPlay(item);
    refreshShortenedLength(item);
    seek(resumed ? KcPlayerSettings::instance()->currentTrackPosition() : 0);
    if (paused) {
        holdPaused(item);
        return false;
    }
    return engine->play();
}

void KcCoreEngine::refreshShortenedLength(const Item &item)
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    const auto track = kccore::audioTrackOf(item);
    if (!engine || !track || item->type() != TrackTypeFile || item->start() != 0)
        return;
    // Both lengths are whole seconds, rounded, and may be measured apart
    // (the tag reader, the decoder): a second between them is no cut.
    const int stored = item->length();
    const int actual = KcTrackLength::fromMilliseconds(engine->length(UnitMilliseconds));
    if (actual <= 0 || stored - actual <= 1)
        return;
    qCWarning(lcCore).noquote() << QStringLiteral("KcCoreEngine::refreshShortenedLength: %1 lasts %2 s, the "
                                                  "library knew %3 s")
                                       .arg(QDir::toNativeSeparators(item->file()))
                                       .arg(actual)
                                       .arg(stored);
    item->setLength(actual);
    KcAudioLibrary::instance()->saveTrackInThread(track);
    const auto clock = [](int seconds) {
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    };
    Q_EMIT signalError(tr("%1 ends early, at %2 instead of %3: the file is shorter than when it was added")
                           .arg(QFileInfo(item->file()).fileName(), clock(actual), clock(stored)));
}

int KcCoreEngine::playbackState() const
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!engine)
        return StateStopped;
    const int state = engine->state();
    return state == StateStopped && playback.is(Phase::Paused) ? int(StatePaused) : state;
}

void KcCoreEngine::holdPaused(const Item &item)
{
    // A stream that never played cannot pause in the engine: it waits
    // stopped at its place, and the display shows it as it is, paused
    // there, with its time.
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (engine->pause())
        return;
    Q_EMIT signalPlayNewTrack();
    Q_EMIT signalPlaybackStateChanged(StatePaused);
    storePlaybackStatus(StatePaused);
    if (item->type() == TrackTypeStream)
        return;
    reportedPosition = std::max(0, engine->position(UnitSeconds) - item->start() / 1000);
    Q_EMIT signalProgressChanged(reportedPosition);
}

void KcCoreEngine::slotPause()
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!engine)
        return;
    if (engine->isOpened()) {
        const int state = engine->state();
        if (state == StateStopped || state == StatePaused) {
            if (playback.resume())
                if (const Item item = KcPlaylistManager::instance()->currentItem())
                    countPlay(item);
            engine->play();
        } else if (state == StatePlaying) {
            playback.pause();
            engine->pause();
        }
        return;
    }
    if (const Item item = KcPlaylistManager::instance()->currentItem())
        slotPlayTrack(item);
    else
        slotPlayNext();
}

bool KcCoreEngine::slotPlayPause()
{
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    if (!engine)
        return false;
    const int state = engine->state();
    if (state == StatePaused || playback.is(Phase::Paused))
        return slotPlay();
    if (state == StatePlaying)
        slotPause();
    return false;
}

void KcCoreEngine::slotStop()
{
    onReady = OnReady::PlayFromStart;
    if (playback.is(Phase::Awaiting))
        startPlaylistId = sdk::playlist::NoPlaylist;
    KaSoundEnginePlugin *engine = kccore::soundEngine();
    // A stream that still shows as playing is stopped too, also one that
    // ended without a word (its engine holds it, stopped), and one held
    // paused: the display learns that nothing plays from the engine's stop.
    const bool busy = engine && (playback.is(Phase::Opening) || playback.is(Phase::Paused) ||
                                 engine->isOpened() || engine->state() != StateStopped);
    playback.stop();
    if (busy)
        engine->stop();
}

bool KcCoreEngine::slotPlayNext()
{
    if (const Item item = KcPlaylistManager::instance()->nextItem(true))
        return slotPlayTrack(item);
    slotStop();
    return false;
}

bool KcCoreEngine::slotPlayPrev()
{
    if (const Item item = KcPlaylistManager::instance()->previousItem(true))
        return slotPlayTrack(item);
    slotStop();
    return false;
}

void KcCoreEngine::onPlaybackStateChanged(int state)
{
    if (state == StateStopped) {
        forgetStreamInfo();
        // The first half of a failure (the engine stops, then says why),
        // or a report of a failure already taken: what follows is decided
        // by the error.
        if (playback.is(Phase::Opening) || playback.is(Phase::Failed) || playback.is(Phase::Awaiting) ||
            playback.is(Phase::Ending))
            return;
        if (playback.end()) {
            // The end of a track. The engine reports it before it has
            // finished stopping, so the next track is opened once it has:
            // opened from here, the engine would stop the new stream too.
            QMetaObject::invokeMethod(this, &KcCoreEngine::moveOnAfterTrackEnd, Qt::QueuedConnection);
            return;
        }
        // A stop asked for by the player keeps its item current: Play
        // starts it again from its start, and Next and Previous step from it.
        playback.stop();
        emitSilentSpectrum();
    }
    Q_EMIT signalPlaybackStateChanged(state);
    storePlaybackStatus(state);
}

void KcCoreEngine::moveOnAfterTrackEnd()
{
    // A failure reported after the stop, or the user, decided otherwise.
    if (!playback.is(Phase::Ending))
        return;
    const bool moved = KcPlayerSettings::instance()->repeat()
                           ? slotPlayTrack(KcPlaylistManager::instance()->currentItem())
                           : slotPlayNext();
    if (moved)
        return;
    // Nothing follows: the player shows stopped, the current item kept.
    playback.stop();
    showStopped();
}

void KcCoreEngine::refuseMissingFile(const Item &item, bool silent)
{
    // The chosen item becomes current all the same: the display shows it
    // rather than what played before, and Next steps on from it.
    KcPlaylistManager::instance()->setCurrentItem(item);
    onReady = OnReady::PlayFromStart;
    playback.stop();
    showStopped();
    const QString name = QFileInfo(item->file()).fileName();
    Q_EMIT signalError(silent ? tr("Cannot play %1: its disk or network share does not answer").arg(name)
                              : tr("Cannot play %1: the file is missing").arg(name));
}

void KcCoreEngine::onEngineError(QString text)
{
    forgetStreamInfo();
    const Item failed = playback.fail();
    if (!failed) {
        Q_EMIT signalError(text);
        return;
    }
    // A station's failure names itself; a file is named with the reason.
    Q_EMIT signalError(failed->type() == TrackTypeStream
                           ? text
                           : tr("Cannot play %1: %2").arg(QFileInfo(failed->file()).fileName(), text));
    // Moved on from the event loop, as at the end of a track: the engine is
    // still inside the call that reported the error.
    QMetaObject::invokeMethod(
        this, [this, failed] { skipFailed(failed); }, Qt::QueuedConnection);
}

void KcCoreEngine::onOutputLost(QString text)
{
    // Nothing is heard from here on, whatever the item: the player stops,
    // keeping it current, and its next Play opens the device again.
    Q_EMIT signalError(text);
    slotStop();
}

void KcCoreEngine::onSourceLost(QString text)
{
    // The next file likely lies on the same share, and even a look at it
    // would wait there: the player stops instead of moving on.
    const Item item = KcPlaylistManager::instance()->currentItem();
    Q_EMIT signalError(item ? tr("Cannot play %1: %2").arg(QFileInfo(item->file()).fileName(), text) : text);
    // The engine has stopped the stream already, which read as its end:
    // the display learns here that nothing plays.
    slotStop();
    emitSilentSpectrum();
    showStopped();
}

void KcCoreEngine::skipFailed(const Item &failed)
{
    // Something else was started meanwhile, or the user stopped.
    if (!playback.is(Phase::Failed) || playback.item() != failed)
        return;
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const ulong active = playlists->activePlaylist();
    // One pass over the playlist at most, in its play order, Repeat and
    // Shuffle included: each item is tried once, so a failed item is never
    // played again by Repeat or drawn again by Shuffle.
    if (const Item next = playlists->nextItem(true, playback.tried())) {
        playItem(next, true);
        return;
    }
    if (additions && additions->reading(active)) {
        // The playlist is still being filled: the next item added is tried.
        startPlaylistId = active;
        playback.awaitAddition();
        return;
    }
    endSkipping();
}

void KcCoreEngine::endSkipping()
{
    // A station that played and broke off last has said what happened; a
    // single failure has named itself.
    const int failures = playback.failures();
    if (failures > 1 && !playback.brokeOff())
        Q_EMIT signalError(tr("None of the %n tracks tried could be played", nullptr, failures));
    startPlaylistId = sdk::playlist::NoPlaylist;
    onReady = OnReady::PlayFromStart;
    playback.stop();
    showStopped();
}

void KcCoreEngine::showStopped()
{
    Q_EMIT signalPlaybackStateChanged(StateStopped);
    storePlaybackStatus(StateStopped);
}

void KcCoreEngine::storePlaybackStatus(int state)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setPlaybackStatus(state);
    applying = false;
}
