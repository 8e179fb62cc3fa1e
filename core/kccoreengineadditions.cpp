// KcCoreEngine: additions of files and folders (command line, Open, Add),
// the playlist they go to, and the item that plays once it arrives.
#include "core/kccoreengine.h"

#include "core/kcadditionwatch.h"
#include "core/kccoreengineshared.h"
#include "core/kccorelog.h"
#include "core/kckestrellaapplication.h"
#include "core/kcpathcheck.h"
#include "core/kcplayersettings.h"
#include "core/keinterfacesettings.h"
#include "library/playlist/kcplaylistfile.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/keplugintype.h"
#include "sdk/library/audio/kiaudiotrackproviderplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

using playlist::KcPlaylistManager;

namespace
{

// The local files whose suffix a loaded track provider or the sound engine
// lists, and playlist files (addresses pass as they are); the others go to
// rejected.
QStringList supportedFiles(const QStringList &files, KaSoundEnginePlugin *engine, QStringList &rejected)
{
    QStringList patterns = engine ? kccore::patternsOf(engine->supportedFormats()) : QStringList();
    for (KiPlugin *plugin : KcPluginManager::instance()->plugins(PluginTypeTrackProvider)) {
        if (auto *provider = dynamic_cast<sdk::library::audio::KiAudioTrackProviderPlugin *>(plugin))
            patterns << kccore::patternsOf(provider->supportedFormats());
    }
    QSet<QString> suffixes;
    for (const QString &pattern : std::as_const(patterns))
        suffixes.insert(pattern.mid(2));
    QStringList supported;
    for (const QString &file : files) {
        if (KcStreamAddress::isAddress(file) || suffixes.contains(QFileInfo(file).suffix().toLower()) ||
            playlist::KcPlaylistFile::isPlaylistFile(file))
            supported << file;
        else
            rejected << file;
    }
    return supported;
}

} // namespace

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
    createdTemporary = sdk::playlist::NoPlaylist;
    if (targetSetting == TargetNewTemporaryPlaylist) {
        // One temporary playlist at a time: the new one replaces the older
        // ones, and becomes the active one, once an item has arrived in it.
        target = playlists->createAudioPlaylist(tr("Temp"), true);
        createdTemporary = target;
    }
    if (startPlay) {
        startPlaylistId = target;
        onReady = OnReady::PlayFromStart;
    } else {
        startPlaylistId = sdk::playlist::NoPlaylist;
    }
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
    QStringList local;
    QStringList stations;
    for (const QString &path : paths) {
        if (KcStreamAddress::isAddress(path))
            stations << path;
        else
            local << QDir::cleanPath(base.absoluteFilePath(path));
    }
    // The file system is looked at off this thread: a path on a mount that
    // does not answer must not hold the windows. Addresses are opened with
    // the files, into the same playlist.
    KcPathCheck::sort(local, this, [this, stations](const KcPathCheck::Result &result) {
        openSortedPaths(result, stations);
    });
}

namespace
{

QString named(const QStringList &paths)
{
    QStringList native;
    for (const QString &path : paths)
        native << QDir::toNativeSeparators(path);
    return native.join(QStringLiteral(", "));
}

} // namespace

void KcCoreEngine::slotTellMissing(QStringList paths)
{
    if (paths.isEmpty())
        return;
    qCWarning(lcCore).noquote() << "KcCoreEngine::slotTellMissing: no such file or folder:" << named(paths);
    Q_EMIT signalError(
        tr("Cannot open %1: no such file or folder", nullptr, int(paths.size())).arg(named(paths)));
}

void KcCoreEngine::openSortedPaths(const KcPathCheck::Result &paths, const QStringList &stations)
{
    slotTellMissing(paths.missing);
    if (!paths.silent.isEmpty()) {
        qCWarning(lcCore).noquote() << "KcCoreEngine::openPaths: did not answer:" << named(paths.silent);
        Q_EMIT signalError(
            tr("Cannot open %1: its disk or network share does not answer", nullptr, int(paths.silent.size()))
                .arg(named(paths.silent)));
    }
    const QStringList files = playableFiles(paths.files) + stations;
    if (paths.folders.isEmpty() && files.isEmpty())
        return;
    // One target for both lists: a second temporary playlist would replace
    // the first.
    addToTarget(ActionOpen, files, paths.folders, false, true);
}

void KcCoreEngine::addToTarget(KeAddConcreateAction action, const QStringList &files,
                               const QStringList &folders, bool clear, bool recursive)
{
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const ulong shown = playlists->selectedPlaylist();
    const ulong target = prepareTargetPlaylist(action);
    if (clear)
        playlists->clearPlaylist(target);
    const auto add = [&] {
        if (!folders.isEmpty())
            playlists->addDirs(target, folders, recursive);
        if (!files.isEmpty())
            playlists->addFiles(target, files);
    };
    if (additions)
        additions->follow(target, files, folders, target == createdTemporary, shown, add);
    else
        add();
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

QStringList KcCoreEngine::playableFiles(const QStringList &files)
{
    QStringList rejected;
    const QStringList playable = supportedFiles(files, kccore::soundEngine(), rejected);
    for (const QString &file : std::as_const(rejected))
        qCWarning(lcCore).noquote() << "KcCoreEngine::playableFiles: not a supported format:" << file;
    if (rejected.size() == 1)
        Q_EMIT signalError(tr("Cannot play %1: the player does not support its format")
                               .arg(QFileInfo(rejected.constFirst()).fileName()));
    else if (!rejected.isEmpty())
        Q_EMIT signalError(tr("Cannot play %n files, the first %1: the player does not support their format",
                              nullptr, int(rejected.size()))
                               .arg(QFileInfo(rejected.constFirst()).fileName()));
    return playable;
}

void KcCoreEngine::onPlaylistItemAdded(ulong playlistId, Item item)
{
    if (additions)
        additions->itemAdded(playlistId);
    if (startPlaylistId != playlistId)
        return;
    startPlaylistId = sdk::playlist::NoPlaylist;
    // The item plays in its own playlist, which becomes the active one: it
    // is current there, and the display and the tick follow it.
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    if (playlists->activePlaylist() != playlistId)
        playlists->setActivePlaylist(playlistId);
    playItem(item, playback.is(KcPlaybackState::Phase::Awaiting));
}

void KcCoreEngine::onAdditionEnded(ulong playlistId)
{
    // Skipping waited for an item this playlist's additions would bring.
    if (playback.is(KcPlaybackState::Phase::Awaiting) && playlistId == startPlaylistId &&
        !(additions && additions->reading(playlistId)))
        endSkipping();
}

void KcCoreEngine::onAdditionFailed(ulong playlistId, const QString &message)
{
    if (startPlaylistId == playlistId)
        startPlaylistId = sdk::playlist::NoPlaylist;
    if (!message.isEmpty())
        Q_EMIT signalError(message);
}

void KcCoreEngine::onFilesSkipped(int count, const QString &first)
{
    const QString name = QFileInfo(first).fileName();
    if (count == 1)
        Q_EMIT signalError(tr("Skipped %1: it is not audio, or it is damaged").arg(name));
    else
        Q_EMIT signalError(
            tr("Skipped %n files that are not audio or are damaged, the first %1", nullptr, count).arg(name));
}

void KcCoreEngine::onFilesUnanswered(int count, const QString &first)
{
    const QString name = QDir::toNativeSeparators(first);
    if (count == 1)
        Q_EMIT signalError(tr("Skipped %1: its disk or network share does not answer").arg(name));
    else
        Q_EMIT signalError(
            tr("Skipped %n files whose disk or network share does not answer, the first %1", nullptr, count)
                .arg(name));
}

void KcCoreEngine::onPlaylistRemoved(ulong id)
{
    if (id != startPlaylistId)
        return;
    startPlaylistId = sdk::playlist::NoPlaylist;
    if (playback.is(KcPlaybackState::Phase::Awaiting))
        endSkipping();
}
