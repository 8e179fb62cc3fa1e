#ifndef KCCOREENGINE_H
#define KCCOREENGINE_H

#include "core/kcpathcheck.h"
#include "core/kcplaybackstate.h"
#include "core/kcsettingsobject.h"
#include "sdk/ketagname.h"
#include "sdk/playlist/kiplaylist.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>

class KcAdditionWatch;
class KcUpdateTimer;
class KiFileAssociations;

namespace sdk::playlist
{
class KiPlaylistItem;
}
namespace sdk::library::audio
{
class KiAudioTrack;
}

// The player's playback controller between the playlist manager (active
// playlist, current item), the active sound engine (reached through the
// plug-in manager at each call), the media library (play statistics) and the
// settings. It plays, pauses, stops and steps, follows the position on a
// 33 ms tick and moves on at the end of a track, adds files and folders to
// the playlist the settings choose, takes over stream titles and applies the
// settings of the engine, playlists, start-up, plug-ins, language,
// equalizer, proxy, login start and update check. Its phase of playback is
// one KcPlaybackState; its work is split by concern over
// kccoreengine*.cpp: playback, additions, tick and spectrum, settings,
// plug-in events.
//
// Without a sound engine every playback slot does nothing (false where it
// answers); the tick still emits signalUpdate(). Every way to play (Play,
// Play/Pause, a chosen item, start-up play and resume) refuses a file item
// whose file is gone the same way: it becomes current, is flagged and
// stopped, and is named in signalError(). An item counts as played once its
// stream is ready, not when it is asked for.
//
// A location the engine cannot open, or a station that breaks off, is named
// in signalError() once and skipped as at the end of a track (never played
// again by Repeat), for one pass over the playlist at most, in its play
// order, each item tried once (a playlist still being filled is waited
// for); then the player stops, and says how many could not be played when
// more than one, not counting stations that played. A start-up resume
// belongs to its item: when that fails, the next starts at its start,
// paused or playing as the resume would have been.
// An output device that goes away (a sound server ended) is named in
// signalError() as the engine tells it, once, and the player stops with its
// item kept current; Play opens the device again.
// Files of formats nothing plays are refused before any playlist changes,
// and said so. A station's track takes what the station tells while it
// plays (title, artist, bit rate, format), so that the display shows the
// song; the station loses it when it stops, fails or is replaced, whichever
// item is current by then, and the display shows the station's own name
// again (the library never stores what a station told).
// Stop reaches a station still being opened, which the engine reports as
// stopped, and title news of a station that is no longer open is dropped.
//
// GUI thread only. The tick thread only emits; its ticks arrive queued.
class KcCoreEngine : public KcSettingsObject
{
    Q_OBJECT
public:
    enum KeAddConcreateAction { ActionNone = 0, ActionAdd = 1, ActionOpen = 2 };
    Q_ENUM(KeAddConcreateAction)

    static KcCoreEngine *instance();

    explicit KcCoreEngine(QObject *parent = nullptr);
    // Stops and joins the tick thread.
    ~KcCoreEngine() override;

    // The state playback shows (KePlaybackState): the sound engine's, or
    // paused while a stream that never played waits at its place (a resume
    // at start); stopped without an engine. GUI thread.
    int playbackState() const;

    // Connects to the playlist and plug-in managers; once, at start-up.
    void init();
    // Starts the tick, applies every setting, then takes the files and
    // folders of the command line. Always true.
    bool start();
    // Relative command-line paths resolve against this folder (the one the
    // player was started from); the current folder when never set.
    void setLaunchDirectory(const QString &folder);
    // Where supported formats and language changes are reported; not owned.
    void setFileAssociations(KiFileAssociations *associations);
    KiFileAssociations *fileAssociations() const { return associations; }

    // The playlist an addition goes to; with the "temporary playlist"
    // setting a new "Temp" playlist, which replaces the older temporary one
    // once an item has arrived in it.
    ulong prepareTargetPlaylist(KeAddConcreateAction action);
    void processCommandLine();
    // Opens files and folders as the command line does (the open action's
    // playlist, played when the settings say so); relative paths resolve
    // against the launch folder. The paths are looked at off the GUI thread
    // (KcPathCheck), so the files and folders are added a moment later; what
    // names nothing, and what did not answer in time (a dead mount), is
    // named in signalError(). An http or https address is opened as a file
    // is: a station of the open action's playlist, played when a file would be.
    void openPaths(const QStringList &paths);
    // Keeps the item's "exists" flag in step with the file system; true when
    // it can be played (streams always). The file is looked at off the GUI
    // thread (KcPathCheck::exists): one on a disk or share that does not
    // answer is refused without waiting for it, and silent is set then.
    bool checkItemFile(QSharedPointer<sdk::playlist::KiPlaylistItem> item, bool *silent = nullptr);
    // Moves to milliseconds after the current item's start; a place past the
    // end of the stream goes to its last second.
    void seek(int milliseconds);

    void applySettings(int parts) override;

    // A spectrum display asks for the spectrum while it is shown, and gives
    // it up when hidden or destroyed. The tick computes the spectrum only
    // while at least one display asks.
    void setSpectrumWanted(const QObject *viewer, bool wanted);
    bool spectrumWanted() const { return !spectrumViewers.isEmpty(); }

Q_SIGNALS:
    void signalUpdate();
    // The position of a file track in seconds on the tick it changes (and
    // the first tick of a track); a stream's elapsed seconds on every tick.
    void signalProgressChanged(int);
    // Each tick while playing and a display wants the spectrum; zeros on a
    // stop. fftData holds 1024 values. Two buffers take turns, so it stays
    // valid until this signal has been emitted twice more: a receiver reads
    // it during the call, or queued within the next tick, never later.
    void signalSpectrumChanged(float *fftData);
    void signalPlaybackStateChanged(int);
    void signalPlayNewTrack();
    void bufferingProgress(int);
    void signalConnecting();
    void signalError(QString);

public Q_SLOTS:
    bool slotPlayTrack(QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    // Play/pause toggle; with nothing open it plays the current item, or
    // the next one when there is none.
    void slotPause();
    void slotAddFiles(QStringList files, bool clear, KeAddConcreateAction action);
    void slotAddFiles(QStringList files, bool clear);
    void slotAddDirs(QStringList dirs, bool clear, bool recursive, KeAddConcreateAction action);
    void slotAddDirs(QStringList dirs, bool clear, bool recursive);
    // Names paths that do not exist (dropped or opened) in signalError().
    void slotTellMissing(QStringList paths);
    bool slotPlayNext();
    bool slotPlayPrev();
    bool slotPlay();
    bool slotPlayPause();
    void slotStop();
    void slotMute(bool mute);
    void slotCopyFileToClipboard();

private Q_SLOTS:
    void slotTimeout(ulong ival);
    void onActivePlaylistChanged(ulong id);
    void onSelectedPlaylistChanged(ulong id);
    void onCurrentTrackChanged(int prevTrack, int currentTrack);
    void onSoundEngineChanged(QUuid engineUuid);
    void onPluginLoaded(QUuid pluginUuid);
    void onPluginUnloading(QUuid pluginUuid);
    void onStreamInfoReceived(QMap<KeTagName, QString> data);
    void onPlaybackStateChanged(int state);
    void onPlaylistItemAdded(ulong playlistId, QSharedPointer<sdk::playlist::KiPlaylistItem> item);
    void onSpectrumViewerDestroyed(QObject *viewer);
    void onEngineError(QString text);
    void onOutputLost(QString text);
    // The playing file's disk or share stopped answering: told with the
    // file's name, and the player stops there, the item kept current.
    void onSourceLost(QString text);
    void onAdditionEnded(ulong playlistId);
    void onAdditionFailed(ulong playlistId, const QString &message);
    // An addition read some of its files and skipped count others (not
    // audio, damaged): the display names how many and the first.
    void onFilesSkipped(int count, const QString &first);
    // An addition passed over count files that did not answer in time (a
    // disk or network share that stopped answering), the first named.
    void onFilesUnanswered(int count, const QString &first);
    void onPlaylistRemoved(ulong id);

private:
    using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;
    // What the next ready stream does: play from the item's start, or pause
    // there (a paused start-up resume whose item failed), or (the start-up
    // resume of resumeItem) go to the stored position, playing or paused.
    enum class OnReady { PlayFromStart, PauseAtStart, ResumePlaying, ResumePaused };

    // Playback (kccoreengineplayback.cpp).
    // Opens item; skipping: a move on from a failure.
    bool playItem(const Item &item, bool skipping);
    void moveOnAfterTrackEnd();
    // After an item failed: the next item, or a stop.
    void skipFailed(const Item &failed);
    // Stops after items that could not be played, and says so.
    void endSkipping();
    // A file item whose file is gone, or whose disk or share does not answer
    // (silent): shown current and stopped, and said so.
    void refuseMissingFile(const Item &item, bool silent);
    void showStopped();
    void storePlaybackStatus(int state);
    // A stream made ready to wait paused at its place (a resume at start):
    // paused in the engine, or held there and shown paused.
    void holdPaused(const Item &item);
    // A whole file whose stream, made ready, is shorter than the length the
    // library stored (the file was cut short since it was read): the length
    // is the stream's now, stored, and the early end named in signalError().
    void refreshShortenedLength(const Item &item);

    // Additions (kccoreengineadditions.cpp).
    // Adds files and folders to the playlist the action chooses, followed
    // until something arrives or nothing can.
    void addToTarget(KeAddConcreateAction action, const QStringList &files, const QStringList &folders,
                     bool clear, bool recursive);
    // The files whose format the engine or a track provider takes; the
    // others are named in signalError().
    QStringList playableFiles(const QStringList &files);
    // The second half of openPaths, once the paths were looked at; the
    // stations' addresses go with the files.
    void openSortedPaths(const KcPathCheck::Result &paths, const QStringList &stations);

    // Tick, spectrum and stream titles (kccoreenginetick.cpp).
    // The station that told something of itself (title, artist, bit rate,
    // format) loses it, however it stopped: its name shows again.
    void forgetStreamInfo();
    void emitSilentSpectrum();
    // The spectrum buffer of this tick: the two buffers take turns.
    float *nextSpectrumBuffer();

    // Settings (kccoreenginesettings.cpp).
    // The temporary playlists that still bear the name of the language left
    // (previousName) take the name in the language now shown.
    void renameTemporaryPlaylists(const QString &previousName);
    void applySoundSettings();
    void applyStartupBehavior();

    // Plug-in events (kccoreengineplugins.cpp).
    void reportFormats(const QUuid &pluginUuid, bool loaded);

    KcUpdateTimer *updateTimer = nullptr;
    KcPlaybackState playback;
    OnReady onReady = OnReady::PlayFromStart;
    // The item the start-up resume was stored for.
    Item resumeItem;
    QElapsedTimer streamTime;
    // The playlist whose next added item is played; NoPlaylist for none.
    ulong startPlaylistId = sdk::playlist::NoPlaylist;
    // The position in seconds last reported and stored; -1 for none since
    // the current track began.
    int reportedPosition = -1;
    QString launchDirectory;
    KiFileAssociations *associations = nullptr;
    KcAdditionWatch *additions = nullptr;
    // The temporary playlist the last prepareTargetPlaylist() made;
    // NoPlaylist for none.
    ulong createdTemporary = sdk::playlist::NoPlaylist;

    static constexpr int SpectrumSize = 1024;
    std::array<std::array<float, SpectrumSize>, 2> spectrumBuffers{};
    int spectrumSide = 0;
    QSet<const QObject *> spectrumViewers;
    // The values of the last stream information taken over, concatenated,
    // and the station's track that took them.
    QString lastStreamInfo;
    QSharedPointer<sdk::library::audio::KiAudioTrack> tellingStation;
    // The last stored sound engine found missing, logged once: the settings
    // are applied at every change of state.
    QUuid warnedSoundEngine;
};

#endif // KCCOREENGINE_H
