#include "core/kccoreengine.h"

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesmanager.h"
#include "common/kcupdatetimer.h"
#include "core/kcadditionwatch.h"
#include "core/kckestrellaapplication.h"
#include "core/kcplayersettings.h"
#include "core/keinterfacesettings.h"
#include "core/kifileassociations.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistfile.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kclocalfilename.h"
#include "sdk/keplugintype.h"
#include "sdk/kisoundengineextension.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"
#include "sdk/library/ketracktype.h"
#include "sdk/playlist/kiplaylist.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;
using sdk::library::audio::KiAudioTrack;
using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{
const ulong NoPlaylist = ulong(-1);

KaSoundEnginePlugin *soundEngine()
{
    return KcPluginManager::instance()->soundEngine();
}

QSharedPointer<KiAudioTrack> audioTrackOf(const Item &item)
{
    return item ? item->entity().dynamicCast<KiAudioTrack>() : QSharedPointer<KiAudioTrack>();
}

// The patterns of (patterns separated by ";", description) pairs.
QStringList patternsOf(const QList<QPair<QString, QString>> &formats)
{
    QStringList patterns;
    for (const auto &format : formats)
        patterns << format.first.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return patterns;
}

// Whether the item ends before its file does (a track of a container file):
// only then does its stored length end it. A length of 0 is unknown. The
// stored length is whole seconds, rounded: a track that runs to the end of
// its file is ended by the engine's end of stream, after its last sample.
bool endsInsideItsFile(KaSoundEnginePlugin *engine, const Item &item)
{
    return item->length() > 0 && item->start() / 1000 + item->length() < engine->length(UnitSeconds);
}

// The local files whose suffix a loaded track provider or the sound engine
// lists, and playlist files (addresses pass as they are); the others go to
// rejected.
QStringList supportedFiles(const QStringList &files, KaSoundEnginePlugin *engine, QStringList &rejected)
{
    QStringList patterns = engine ? patternsOf(engine->supportedFormats()) : QStringList();
    for (KiPlugin *plugin : KcPluginManager::instance()->plugins(PluginTypeTrackProvider)) {
        if (auto *provider = dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(plugin))
            patterns << patternsOf(provider->supportedFormats());
    }
    QSet<QString> suffixes;
    for (const QString &pattern : std::as_const(patterns))
        suffixes.insert(pattern.mid(2));
    QStringList supported;
    for (const QString &file : files) {
        if (file.contains(QLatin1String("://")) || suffixes.contains(QFileInfo(file).suffix().toLower()) ||
            playlist::KcPlaylistFile::isPlaylistFile(file))
            supported << file;
        else
            rejected << file;
    }
    return supported;
}

KcCoreEngine *self = nullptr;
} // namespace

QString KcCoreEngine::lastStreamInfo;

KcCoreEngine *KcCoreEngine::instance()
{
    if (!self)
        self = new KcCoreEngine;
    return self;
}

KcCoreEngine::KcCoreEngine(QObject *parent) : KcSettingsObject(parent)
{
    registerSoundEngineMetaTypes();
}

KcCoreEngine::~KcCoreEngine()
{
    if (updateTimer) {
        updateTimer->interrupt();
        updateTimer->wait();
        delete updateTimer;
    }
    if (self == this)
        self = nullptr;
}

void KcCoreEngine::init()
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    connect(playlists, &KcPlaylistManager::activePlaylistChanged, this,
            &KcCoreEngine::onActivePlaylistChanged);
    connect(playlists, &KcPlaylistManager::selectedPlaylistChanged, this,
            &KcCoreEngine::onSelectedPlaylistChanged);
    connect(playlists, &KcPlaylistManager::currentItemChanged, this, &KcCoreEngine::onCurrentTrackChanged);
    connect(playlists, &KcPlaylistManager::playlistItemAdded, this, &KcCoreEngine::onPlaylistItemAdded);
    additions = new KcAdditionWatch(this);
    connect(additions, &KcAdditionWatch::failed, this, &KcCoreEngine::onAdditionFailed);
    KcPluginManager *plugins = KcPluginManager::instance();
    connect(plugins, &KcPluginManager::soundEngineChanged, this, &KcCoreEngine::onSoundEngineChanged);
    connect(plugins, &KcPluginManager::loaded, this, &KcCoreEngine::onPluginLoaded);
    connect(plugins, &KcPluginManager::unloading, this, &KcCoreEngine::onPluginUnloading);
}

bool KcCoreEngine::start()
{
    updateTimer = new KcUpdateTimer;
    updateTimer->addTimer(1);
    connect(updateTimer, &KcUpdateTimer::timeout, this, &KcCoreEngine::slotTimeout);
    updateTimer->start(QThread::InheritPriority);
    if (!applying) {
        applying = true;
        applySettings(AllParts);
        applying = false;
    }
    processCommandLine();
    return true;
}

void KcCoreEngine::setLaunchDirectory(const QString &folder)
{
    launchDirectory = folder;
}

void KcCoreEngine::setFileAssociations(KiFileAssociations *fileAssociations)
{
    associations = fileAssociations;
}

ulong KcCoreEngine::prepareTargetPlaylist(KeAddConcreateAction action)
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    ulong target = playlists->selectedPlaylist();
    int targetSetting = 0;
    bool startPlay = false;
    if (action == ActionAdd) {
        targetSetting = settings->trackAdditionAction();
        startPlay = settings->startPlayOnTrackAdd();
    } else if (action == ActionOpen) {
        targetSetting = settings->trackOpenAction();
        startPlay = settings->startPlayOnTrackOpen();
    } else {
        return target;
    }
    createdTemporary = NoPlaylist;
    if (targetSetting == TargetNewTemporaryPlaylist) {
        // One temporary playlist at a time: the new one replaces the older
        // ones, and becomes the active one, once an item has arrived in it.
        target = playlists->createAudioPlaylist(tr("Temp"), true);
        createdTemporary = target;
    }
    if (startPlay) {
        startPlaylistId = target;
        restorePosition = false;
    } else {
        startPlaylistId = NoPlaylist;
    }
    awaitingNextAddition = false;
    return target;
}

void KcCoreEngine::processCommandLine()
{
    // The player's own application keeps the arguments' bytes; another one
    // (a test's) gives Qt's reading of them.
    const auto *application = qobject_cast<KcKestrellaApplication *>(QCoreApplication::instance());
    openPaths(application ? application->fileArguments() : QCoreApplication::arguments().mid(1));
}

void KcCoreEngine::openPaths(const QStringList &paths)
{
    const QDir base(launchDirectory.isEmpty() ? QDir::currentPath() : launchDirectory);
    QStringList folders;
    QStringList files;
    QStringList missing;
    for (const QString &path : paths) {
        const QString absolute = QDir::cleanPath(base.absoluteFilePath(path));
        if (KcLocalFileName::isDir(absolute))
            folders << absolute;
        else if (KcLocalFileName::isFile(absolute))
            files << absolute;
        else
            missing << QDir::toNativeSeparators(absolute);
    }
    if (!missing.isEmpty())
        Q_EMIT signalError(tr("Cannot open %1: no such file or folder", nullptr, int(missing.size()))
                               .arg(missing.join(QStringLiteral(", "))));
    files = playableFiles(files);
    if (folders.isEmpty() && files.isEmpty())
        return;
    // One target for both lists: a second temporary playlist would replace
    // the first.
    addToTarget(ActionOpen, files, folders, false, true);
}

void KcCoreEngine::addToTarget(KeAddConcreateAction action, const QStringList &files,
                               const QStringList &folders, bool clear, bool recursive)
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const ulong shown = playlists->selectedPlaylist();
    const ulong target = prepareTargetPlaylist(action);
    if (clear)
        playlists->clearPlaylist(target);
    if (additions)
        additions->begin(target, files, folders, target == createdTemporary, shown);
    if (!folders.isEmpty())
        playlists->addDirs(target, folders, recursive);
    if (!files.isEmpty())
        playlists->addFiles(target, files);
    if (additions)
        additions->check();
}

void KcCoreEngine::onAdditionFailed(const QString &message)
{
    if (startPlaylistId != NoPlaylist && !KcPlaylistManager::instance()->playlist(startPlaylistId))
        startPlaylistId = NoPlaylist;
    Q_EMIT signalError(message);
}

QStringList KcCoreEngine::playableFiles(const QStringList &files)
{
    QStringList rejected;
    const QStringList playable = supportedFiles(files, soundEngine(), rejected);
    for (const QString &file : std::as_const(rejected))
        qWarning().noquote() << "KcCoreEngine::playableFiles: not a supported format:" << file;
    if (rejected.size() == 1)
        Q_EMIT signalError(tr("Cannot play %1: the player does not support its format")
                               .arg(QFileInfo(rejected.constFirst()).fileName()));
    else if (!rejected.isEmpty())
        Q_EMIT signalError(tr("Cannot play %n files: the player does not support their format", nullptr,
                              int(rejected.size())));
    return playable;
}

bool KcCoreEngine::checkItemFile(Item item)
{
    if (!item)
        return false;
    if (item->type() == TrackTypeStream)
        return true;
    const bool fileExists = KcLocalFileName::exists(item->file());
    if (item->exists() && !fileExists) {
        item->setExists(false);
        if (const auto track = audioTrackOf(item))
            KcAudioLibrary::instance()->saveTrackInThread(track);
        return false;
    }
    if (!item->exists() && fileExists) {
        item->setExists(true);
        if (const auto track = audioTrackOf(item))
            KcAudioLibrary::instance()->updateTrackTags(track);
    }
    return item->exists();
}

void KcCoreEngine::seek(int milliseconds)
{
    KaSoundEnginePlugin *engine = soundEngine();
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
    KaSoundEnginePlugin *engine = soundEngine();
    if (!item || !engine)
        return false;
    slotStop();
    reportedPosition = -1;
    if (!skipping)
        failedInARow = 0;
    if (!checkItemFile(item)) {
        refuseMissingFile(item);
        return false;
    }
    // Counted before the engine tries the location: a location it cannot
    // play still counts as played.
    item->setLastPlays(QDateTime::currentDateTime());
    item->setPlaysCount(item->playsCount() + 1);
    if (const auto track = audioTrackOf(item))
        KcAudioLibrary::instance()->saveTrackInThread(track);
    KcPlaylistManager::instance()->setCurrentItem(item);
    // A stream's clock and title start again with each play.
    streamTime.invalidate();
    lastStreamInfo.clear();
    if (item->type() != TrackTypeStream)
        openingItem = item;
    opening = engine->open(item->file());
    return opening;
}

void KcCoreEngine::slotPause()
{
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine)
        return;
    if (engine->isOpened()) {
        const int state = engine->state();
        if (state == StateStopped || state == StatePaused) {
            playing = true;
            engine->play();
        } else if (state == StatePlaying) {
            playing = false;
            engine->pause();
        }
        return;
    }
    if (const Item item = KcPlaylistManager::instance()->currentItem())
        slotPlayTrack(item);
    else
        slotPlayNext();
}

void KcCoreEngine::slotAddFiles(QStringList files, bool clear, KeAddConcreateAction action)
{
    // Nothing to add makes no playlist and leaves what plays alone.
    files = playableFiles(files);
    if (files.isEmpty())
        return;
    addToTarget(action, files, {}, clear, false);
}

void KcCoreEngine::slotAddFiles(QStringList files, bool clear)
{
    slotAddFiles(files, clear, ActionNone);
}

void KcCoreEngine::slotAddDirs(QStringList dirs, bool clear, bool recursive, KeAddConcreateAction action)
{
    if (dirs.isEmpty())
        return;
    addToTarget(action, {}, dirs, clear, recursive);
}

void KcCoreEngine::slotAddDirs(QStringList dirs, bool clear, bool recursive)
{
    slotAddDirs(dirs, clear, recursive, ActionNone);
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

bool KcCoreEngine::slotPlay()
{
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine)
        return false;
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!checkItemFile(item))
        return false;
    if (!engine->isOpened())
        return slotPlayTrack(item);
    // The stream opened: the run of files that could not be played ends.
    openingItem.clear();
    failedInARow = 0;
    const int state = engine->state();
    const bool atStart = engine->position(UnitSeconds) == 0;
    if (state == StatePaused || (state == StateStopped && !atStart)) {
        playing = true;
        return engine->play();
    }
    if (state == StatePlaying || state == StateStopped) {
        playing = true;
        if (restorePosition) {
            restorePosition = false;
            seek(KcPlayerSettings::instance()->currentTrackPosition());
        } else {
            seek(0);
        }
        if (startPaused) {
            startPaused = false;
            engine->pause();
            return false;
        }
        return engine->play();
    }
    return false;
}

bool KcCoreEngine::slotPlayPause()
{
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine)
        return false;
    const int state = engine->state();
    if (state == StatePaused)
        return slotPlay();
    if (state == StatePlaying)
        slotPause();
    return false;
}

void KcCoreEngine::slotStop()
{
    openingItem.clear();
    awaitingNextAddition = false;
    KaSoundEnginePlugin *engine = soundEngine();
    if (engine && (opening || engine->state() != StateStopped)) {
        playing = false;
        engine->stop();
    }
}

void KcCoreEngine::slotMute(bool mute)
{
    if (KaSoundEnginePlugin *engine = soundEngine())
        engine->setMuted(mute);
}

void KcCoreEngine::slotCopyFileToClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!clipboard || !item)
        return;
    const QUrl url = QUrl::fromLocalFile(item->file());
    auto *data = new QMimeData;
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    data->setText(QString::fromUtf8(url.toEncoded()));
    data->setUrls({url});
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void KcCoreEngine::slotTimeout(ulong)
{
    Q_EMIT signalUpdate();
    if (additions)
        additions->check();
    if (awaitingNextAddition && !KcPlaylistManager::instance()->isProcessing())
        endSkipping();
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine)
        return;
    engine->poll();
    if (!playing || trackEnding)
        return;
    const Item item = KcPlaylistManager::instance()->currentItem();
    if (!item)
        return;
    if (item->type() == TrackTypeStream) {
        // The time since the stream began to play; a new title does not
        // restart it.
        if (!streamTime.isValid() && engine->state() == StatePlaying)
            streamTime.start();
        if (streamTime.isValid())
            Q_EMIT signalProgressChanged(int(streamTime.elapsed() / 1000));
    } else {
        const int enginePosition = engine->position(UnitSeconds);
        const int position = enginePosition - item->start() / 1000;
        if (enginePosition == -1 || (endsInsideItsFile(engine, item) && position >= item->length())) {
            engine->stop();
            return;
        }
        // The position in seconds changes once a second, not on every
        // tick: the clock, the slider and the stored position follow it
        // then, and repaint or write nothing in between.
        if (position != reportedPosition) {
            reportedPosition = position;
            Q_EMIT signalProgressChanged(position);
            KcPlayerSettings *settings = KcPlayerSettings::instance();
            const KcPlayerSettings::SilentChanges silently(settings);
            settings->setCurrentTrackPosition(position * 1000);
        }
    }
    if (engine->state() == StatePlaying && !spectrumViewers.isEmpty()) {
        float *buffer = nextSpectrumBuffer();
        engine->spectrum(FftSize1024, buffer);
        Q_EMIT signalSpectrumChanged(buffer);
    }
}

void KcCoreEngine::setSpectrumWanted(const QObject *viewer, bool wanted)
{
    if (!viewer)
        return;
    if (!wanted) {
        spectrumViewers.remove(viewer);
        return;
    }
    if (spectrumViewers.contains(viewer))
        return;
    spectrumViewers.insert(viewer);
    connect(viewer, &QObject::destroyed, this, &KcCoreEngine::onSpectrumViewerDestroyed,
            Qt::UniqueConnection);
}

void KcCoreEngine::onSpectrumViewerDestroyed(QObject *viewer)
{
    spectrumViewers.remove(viewer);
}

float *KcCoreEngine::nextSpectrumBuffer()
{
    spectrumSide = 1 - spectrumSide;
    std::array<float, SpectrumSize> &buffer = spectrumBuffers[std::size_t(spectrumSide)];
    buffer.fill(0.0f);
    return buffer.data();
}

void KcCoreEngine::emitSilentSpectrum()
{
    Q_EMIT signalSpectrumChanged(nextSpectrumBuffer());
}

void KcCoreEngine::onPlaybackStateChanged(int state)
{
    opening = false;
    if (state == StateStopped)
        forgetStreamInfo();
    // An engine that cannot open a file stops before it says why: what
    // follows is decided when the error arrives.
    if (state == StateStopped && openingItem)
        return;
    if (state == StateStopped && playing) {
        // The end of a track. The engine reports it before it has finished
        // stopping, so the next track is opened once it has: opened from
        // here, the engine would stop the new stream as well.
        if (!trackEnding) {
            trackEnding = true;
            QMetaObject::invokeMethod(this, &KcCoreEngine::moveOnAfterTrackEnd, Qt::QueuedConnection);
        }
        return;
    }
    // A stop asked for by the player keeps its item current: Play starts it
    // again from its start, and Next and Previous step from it.
    if (state == StateStopped)
        emitSilentSpectrum();
    Q_EMIT signalPlaybackStateChanged(state);
    storePlaybackStatus(state);
}

void KcCoreEngine::moveOnAfterTrackEnd()
{
    trackEnding = false;
    if (!playing)
        return;
    const bool moved = KcPlayerSettings::instance()->repeat()
                           ? slotPlayTrack(KcPlaylistManager::instance()->currentItem())
                           : slotPlayNext();
    if (moved)
        return;
    // Nothing follows: the player shows stopped, the current item kept.
    playing = false;
    Q_EMIT signalPlaybackStateChanged(StateStopped);
    storePlaybackStatus(StateStopped);
}

void KcCoreEngine::refuseMissingFile(const Item &item)
{
    // The chosen item becomes current all the same: the display shows it
    // rather than what played before, and Next steps on from it.
    KcPlaylistManager::instance()->setCurrentItem(item);
    playing = false;
    Q_EMIT signalPlaybackStateChanged(StateStopped);
    storePlaybackStatus(StateStopped);
    Q_EMIT signalError(tr("Cannot play %1: the file is missing").arg(QFileInfo(item->file()).fileName()));
}

void KcCoreEngine::forgetStreamInfo()
{
    const QSharedPointer<KiAudioTrack> track = KcPlaylistManager::instance()->currentAudioTrack();
    if (!track || track->type() != TrackTypeStream)
        return;
    track->setArtist(nullptr);
    track->setTitle(QString());
    track->setBitRate(0);
    track->setSampleRate(0);
    track->setChannels(0);
    lastStreamInfo.clear();
}

void KcCoreEngine::onEngineError(QString text)
{
    forgetStreamInfo();
    const Item failed = std::exchange(openingItem, {});
    if (!failed) {
        Q_EMIT signalError(text);
        return;
    }
    Q_EMIT signalError(tr("Cannot play %1: %2").arg(QFileInfo(failed->file()).fileName(), text));
    // Moved on from the event loop, as at the end of a track: the engine is
    // still inside the call that reported the error.
    QMetaObject::invokeMethod(
        this, [this, failed] { skipUnplayable(failed); }, Qt::QueuedConnection);
}

void KcCoreEngine::skipUnplayable(const Item &failed)
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    // Something else was started meanwhile.
    if (openingItem || playlists->currentItem() != failed)
        return;
    ++failedInARow;
    // One pass over the playlist at most.
    if (failedInARow < playlists->itemCount(playlists->activePlaylist())) {
        skipping = true;
        const bool moved = slotPlayNext();
        skipping = false;
        if (moved)
            return;
    }
    if (playlists->isProcessing()) {
        // The playlist is still being filled: the next item added is tried.
        startPlaylistId = playlists->activePlaylist();
        awaitingNextAddition = true;
        return;
    }
    endSkipping();
}

void KcCoreEngine::endSkipping()
{
    if (failedInARow > 1)
        Q_EMIT signalError(tr("None of the %n tracks tried could be played", nullptr, failedInARow));
    failedInARow = 0;
    awaitingNextAddition = false;
    startPlaylistId = NoPlaylist;
    playing = false;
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

void KcCoreEngine::onPlaylistItemAdded(ulong playlistId, Item item)
{
    if (additions)
        additions->itemAdded(playlistId);
    if (startPlaylistId != playlistId)
        return;
    startPlaylistId = NoPlaylist;
    skipping = std::exchange(awaitingNextAddition, false);
    slotPlayTrack(item);
    skipping = false;
}

void KcCoreEngine::onStreamInfoReceived(QMap<KeTagName, QString> data)
{
    // Titles arrive queued: one sent before a stop belongs to no station.
    KaSoundEnginePlugin *engine = soundEngine();
    const QSharedPointer<KiAudioTrack> track = KcPlaylistManager::instance()->currentAudioTrack();
    if (!engine || !engine->isOpened() || !track || track->type() != TrackTypeStream)
        return;
    QString text;
    for (const QString &value : std::as_const(data))
        text += value;
    if (text == lastStreamInfo)
        return;
    lastStreamInfo = text;
    KcAudioLibrary *library = KcAudioLibrary::instance();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        switch (it.key()) {
        case TagArtist:
            track->setArtist(library->artist(it.value()));
            break;
        case TagTitle:
            track->setTitle(it.value());
            break;
        case TagGenre:
            track->setGenre(library->genre(it.value()));
            break;
        case TagBitRate:
            track->setBitRate(it.value().toInt());
            break;
        case TagSampleRate:
            track->setSampleRate(it.value().toInt());
            break;
        case TagChannels:
            track->setChannels(it.value().toInt());
            break;
        }
    }
    Q_EMIT signalPlayNewTrack();
}

void KcCoreEngine::onSoundEngineChanged(QUuid)
{
    KaSoundEnginePlugin *engine = soundEngine();
    // Before an engine is unloaded it is switched off: no job may go on
    // reading through its tag reader.
    KcAudioLibrary::instance()->setTagReader(engine ? engine->tagReader() : nullptr);
    if (!engine)
        return;
    // A station's titles that are not UTF-8 are decoded as ID3v1 text is.
    engine->setTextDecoder([library = KcAudioLibrary::instance()](const char *text, int length) {
        return library->decode(text, length);
    });
    const KcSoundEngineConnector *connector = &engine->connector;
    connect(connector, &KcSoundEngineConnector::playNewTrack, this, &KcCoreEngine::signalPlayNewTrack,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::stateChanged, this, &KcCoreEngine::onPlaybackStateChanged,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::connecting, this, &KcCoreEngine::signalConnecting,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::bufferingProgress, this, &KcCoreEngine::bufferingProgress,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::error, this, &KcCoreEngine::onEngineError,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::streamInfoReceived, this, &KcCoreEngine::onStreamInfoReceived,
            Qt::UniqueConnection);
    connect(connector, &KcSoundEngineConnector::readyToPlay, this, &KcCoreEngine::slotPlay,
            Qt::UniqueConnection);
}

void KcCoreEngine::onPluginLoaded(QUuid pluginUuid)
{
    reportFormats(pluginUuid, true);
}

void KcCoreEngine::onPluginUnloading(QUuid pluginUuid)
{
    reportFormats(pluginUuid, false);
    // The library's jobs let go of the engine's tag reader before its
    // library goes; the plug-in manager switches the engine off afterwards
    // without a signal.
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(KcPluginManager::instance()->plugin(pluginUuid));
    KcAudioLibrary *library = KcAudioLibrary::instance();
    if (engine && library->tagReader() == engine->tagReader())
        library->setTagReader(nullptr);
}

void KcCoreEngine::reportFormats(const QUuid &pluginUuid, bool loaded)
{
    KiPlugin *plugin = KcPluginManager::instance()->plugin(pluginUuid);
    if (!plugin || !associations)
        return;
    QList<QPair<QString, QString>> formats;
    if (auto *engine = dynamic_cast<KaSoundEnginePlugin *>(plugin))
        formats = engine->supportedFormats();
    else if (auto *extension = dynamic_cast<KiSoundEngineExtension *>(plugin))
        formats = extension->supportedFormats();
    else if (auto *provider = dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(plugin);
             provider && provider->isContainerProvider())
        formats = provider->supportedFormats();
    for (const auto &format : std::as_const(formats)) {
        const QStringList patterns = patternsOf({format});
        if (loaded)
            associations->addSupportedFormats(patterns);
        else
            associations->removeSupportedFormats(patterns);
    }
}

void KcCoreEngine::onActivePlaylistChanged(ulong id)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setActivePlaylist(int(id));
    applying = false;
}

void KcCoreEngine::onSelectedPlaylistChanged(ulong id)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setCurrentPlaylist(int(id));
    applying = false;
}

void KcCoreEngine::onCurrentTrackChanged(int, int currentTrack)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setCurrentTrack(currentTrack);
    applying = false;
}

void KcCoreEngine::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPluginManager *plugins = KcPluginManager::instance();
    if (parts & GeneralPart) {
        setAutoStartEntry(settings->launchOnStartup());
        updater::KcUpdatesManager::instance()->setAutoCheck(settings->checkUpdatesDaily(), 1440);
    }
    if (parts & SoundPart)
        applySoundSettings();
    KaSoundEnginePlugin *engine = soundEngine();
    if ((parts & SoundEffectsPart) && engine) {
        static const int effects[] = {EffectChorus,  EffectDistortion, EffectEcho,
                                      EffectFlanger, EffectPitch,      EffectReverb};
        for (int effect : effects)
            engine->setEffectValue(effect, settings->effectValue(effect));
        for (int effect : effects)
            engine->setEffectEnabled(effect, settings->effectEnabled(effect));
    }
    if (parts & PlaylistPart) {
        KcPlaylistManager *playlists = KcPlaylistManager::instance();
        playlists->setActivePlaylist(ulong(settings->activePlaylist()));
        // Without a stored playlist that still exists (settings reset, a
        // temporary playlist gone) the active one is shown.
        const int selected = settings->currentPlaylist();
        if (!playlists->setSelectedPlaylist(ulong(selected))) {
            playlists->setSelectedPlaylist(playlists->activePlaylist());
            // Once per value: the part is applied at every change of state.
            static int warned = -1;
            if (selected != -1 && std::exchange(warned, selected) != selected)
                qWarning("KcCoreEngine::onApplySettings: \"Playlist/CurrentPlaylist\" names playlist %d, "
                         "which does not exist; the active one is shown",
                         selected);
        }
        playlists->setPlaybackMode(settings->shuffle() ? KePlaybackMode::Shuffle
                                                       : KePlaybackMode::Sequential);
    }
    if (parts == AllParts)
        applyStartupBehavior();
    if (parts & PluginsPart) {
        const QByteArray data = settings->pluginsData();
        if (!data.isNull() && !plugins->restoreSettings(data))
            settings->reportUnreadable(
                QStringLiteral("Plugins/PluginsData"),
                tr("a plug-in's stored settings are damaged and dropped with those after them"));
    }
    if (parts & LanguagePart) {
        const QString temporaryName = tr("Temp");
        KcLanguageManager *languages = KcLanguageManager::instance();
        languages->selectByCode(settings->languageCode());
        languages->apply();
        renameTemporaryPlaylists(temporaryName);
        if (associations)
            associations->reloadLibrary();
    }
    engine = soundEngine();
    if ((parts & EqualizerPart) && engine) {
        engine->setEqualizerEnabled(settings->equalizerEnabled());
        engine->setPreamp(settings->preamp());
    }
    if ((parts & InternetPart) && engine) {
        KcProxySettings proxy;
        proxy.enabled = settings->internetConnectionType() != 0;
        proxy.server = settings->internetProxyServer();
        proxy.port = settings->internetProxyPort();
        proxy.userName = settings->internetProxyUsername();
        proxy.password = settings->internetProxyPassword();
        proxy.userAgent = settings->internetUserAgent();
        engine->setProxy(proxy);
    }
}

void KcCoreEngine::renameTemporaryPlaylists(const QString &previousName)
{
    const QString name = tr("Temp");
    if (name == previousName)
        return;
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const QMap<ulong, QString> all = playlists->playlists();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const auto playlist = playlists->playlist(it.key());
        if (playlist && playlist->temporary() && it.value() == previousName)
            playlists->renamePlaylist(it.key(), name);
    }
}

void KcCoreEngine::applySoundSettings()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPluginManager *plugins = KcPluginManager::instance();
    // An id that names no loaded engine (removed or replaced plug-in) falls
    // back to the first loaded one, as a missing id does; the stored id is
    // kept for when its engine comes back.
    const QUuid id = settings->soundEngine();
    const QList<QUuid> loaded = plugins->pluginIds(PluginTypeSoundEngine, true);
    static QUuid warned; // once per id: the part is applied at every change of the volume
    if (!id.isNull() && !loaded.contains(id) && std::exchange(warned, id) != id)
        qWarning().noquote() << QStringLiteral("KcCoreEngine::applySoundSettings: \"Sound/Engine\" names %1, "
                                               "which is no loaded sound engine; the first one plays")
                                    .arg(id.toString());
    if (!id.isNull() && loaded.contains(id))
        plugins->setActiveSoundEngine(id);
    else if (!loaded.isEmpty())
        plugins->setActiveSoundEngine(loaded.first());
    KaSoundEnginePlugin *engine = soundEngine();
    if (!engine) {
        KcAudioLibrary::instance()->setTagReader(nullptr);
        return;
    }
    engine->setSmoothVolumeChanging(settings->smoothVolumeChanging());
    engine->setFadeIn(settings->fadeInVolumeAtTrackBegin(), settings->fadeInVolumeAtTrackBeginInterval());
    // A stored device that is gone leaves the sound where it is: on the
    // default device the engine opened at start.
    const int device = settings->outputDriver();
    if (engine->device() != device && !engine->setDevice(device))
        qWarning("KcCoreEngine::applySoundSettings: output device %d is not available, playing on device %d",
                 device, engine->device());
    engine->setMuted(settings->mute());
    engine->setVolume(float(settings->volume() / 100.0));
    engine->setBalance(float(settings->balance() / 100.0));
    engine->setChannelsInversion(settings->channelsInversion());
}

void KcCoreEngine::applyStartupBehavior()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const int behavior = settings->startupBehavior();
    if (behavior == 2) {
        playlists->setCurrentIndex(0);
        slotPlay();
    } else if (behavior == 3) {
        if (playlists->setCurrentIndex(settings->currentTrack()))
            restorePosition = true;
        switch (settings->playbackStatus()) {
        case StateStopped:
            restorePosition = false;
            break;
        case StatePlaying:
            slotPlay();
            break;
        case StatePaused:
            startPaused = true;
            slotPause();
            break;
        }
    }
    KaSoundEnginePlugin *engine = soundEngine();
    if (settings->startupVolumeBehavior() == 1 && engine)
        engine->setVolume(float(settings->startupVolume() / 100.0));
}
