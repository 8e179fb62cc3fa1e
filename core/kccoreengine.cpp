/*
 * Creates the engine on first use, connects it to the managers and runs its start and end. init()
 * wires playlist, library and plug-in signals to the engine's slots, so that later events drive
 * it; start() then sets the tick going, applies the settings and takes the command line. The
 * remaining methods are small actions that fetch the sound engine or current item afresh at each
 * call.
 */
#include "core/kccoreengine.h"

#include "common/kcupdatetimer.h"
#include "core/kcadditionwatch.h"
#include "core/kccoreengineshared.h"
#include "core/kesettingspart.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

using playlist::KcPlaylistManager;

namespace
{
KcCoreEngine *self = nullptr;
} // namespace

KcCoreEngine *KcCoreEngine::instance()
{
    // Created without a lock, which relies on calls from the GUI thread only.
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
        // The order matters: ask the thread to end, join it, then delete, because destroying a
        // running QThread aborts the program.
        updateTimer->interrupt();
        updateTimer->wait();
        delete updateTimer;
    }
    // The constructor is public, so an engine other than the shared one must not clear the
    // pointer.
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
    connect(playlists, &KcPlaylistManager::playlistRemoved, this, &KcCoreEngine::onPlaylistRemoved);
    // The watch hears of each addition's end before the engine does.
    additions = new KcAdditionWatch(this);
    connect(additions, &KcAdditionWatch::failed, this, &KcCoreEngine::onAdditionFailed);
    // Qt calls the slots of a signal in the order they were connected, so this has to stay below
    // the watch's construction, which connects to the same signal.
    connect(playlists, &KcPlaylistManager::additionEnded, this, &KcCoreEngine::onAdditionEnded);
    connect(playlists, &KcPlaylistManager::playlistFileNotice, this,
            [this](ulong, playlist::KcJobId, const QString &message) { Q_EMIT signalError(message); });
    connect(library::audio::KcAudioLibrary::instance()->skippedFiles(),
            &library::audio::KcSkippedFiles::filesSkipped, this, &KcCoreEngine::onFilesSkipped);
    connect(library::audio::KcAudioLibrary::instance()->skippedFiles(),
            &library::audio::KcSkippedFiles::filesUnanswered, this, &KcCoreEngine::onFilesUnanswered);
    // Playlist files and library files that did not answer share one handler; the playlist and job
    // ids are not needed there.
    connect(playlists, &KcPlaylistManager::playlistFilesUnanswered, this,
            [this](ulong, playlist::KcJobId, int count, const QString &first) {
                onFilesUnanswered(count, first);
            });
    KcPluginManager *plugins = KcPluginManager::instance();
    connect(plugins, &KcPluginManager::soundEngineChanged, this, &KcCoreEngine::onSoundEngineChanged);
    connect(plugins, &KcPluginManager::loaded, this, &KcCoreEngine::onPluginLoaded);
    connect(plugins, &KcPluginManager::unloading, this, &KcCoreEngine::onPluginUnloading);
}

bool KcCoreEngine::start()
{
    updateTimer = new KcUpdateTimer;
    updateTimer->addTimer(1);
    // Connected before the thread starts, so no tick is missed.
    connect(updateTimer, &KcUpdateTimer::timeout, this, &KcCoreEngine::slotTimeout);
    updateTimer->start(QThread::InheritPriority);
    // The flag is held during the pass, so code that tests it does not begin a nested one.
    if (!applying) {
        applying = true;
        applySettings(AllParts);
        applying = false;
    }
    // Comes after the settings, which choose the playlist the files go to and whether they play.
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

void KcCoreEngine::slotMute(bool mute)
{
    if (KaSoundEnginePlugin *engine = kccore::soundEngine())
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
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}
