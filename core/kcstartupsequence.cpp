#include "core/kcstartupsequence.h"

#include "common/kchashfilesstorage.h"
#include "common/kcheap.h"
#include "common/kcupdatesmanager.h"
#include "common/kimodalboxes.h"
#include "core/kccoreengine.h"
#include "core/kccorelog.h"
#include "core/kcdatabaserecovery.h"
#include "core/kcequalizermanager.h"
#include "core/kcfailurenotices.h"
#include "core/kcinstanceexit.h"
#include "core/kckestrellaapplication.h"
#include "core/kcplayersettings.h"
#include "core/kcvisualizationmanager.h"
#include "core/kifileassociations.h"
#include "core/kiguiengine.h"
#include "core/kiskincatalogue.h"
#include "host/kcaddonpluginloader.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "host/kctextdecoder.h"
#include "host/kcvisualizationenginepluginloader.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistfile.h"
#include "library/playlist/kcplaylistmanager.h"
#include "platform/log/kclogger.h"
#include "sdk/keplugintype.h"

#include <QDeadlineTimer>
#include <QDir>

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;

namespace
{
// An interrupted library job ends within a few tens of milliseconds; one
// that does not within this bound is stuck in a single call it cannot leave
// (a 50 MB picture being parsed), and waiting for it would hold the quit for
// seconds.
constexpr int libraryJobStopMs = 300;
// How long the quit waits for an addition's transaction under way: a
// store of a couple of thousand tracks on a busy machine.
constexpr int additionStoreStopMs = 5000;

void registerLoaders(KcPluginManager *plugins, KiGuiEngine *gui)
{
    plugins->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
    plugins->registerLoader(PluginTypeVisualizationEngine, new KcVisualizationEnginePluginLoader);
    plugins->registerLoader(PluginTypeAddon, new KcAddonPluginLoader([gui](QObject *root) {
                                return gui->createAddonFacade(root);
                            }));
    plugins->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    plugins->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
}

// The library reads raw tag text through the decoder and reaches the track
// providers through the plug-in manager, which keeps them loaded while a job
// uses them. Tracks it loses are told to the user once, until a save works
// again (the notices take reports from any thread).
void connectLibrary(KcAudioLibrary *library, KcPluginManager *plugins, encoding::KcTextDecoder *decoder)
{
    KcFailureNotices *notices = KcFailureNotices::instance();
    QObject::connect(
        library->saveFailures(), &library::audio::KcSaveFailures::signalSaveFailed, notices,
        [notices](const QString &text) { notices->report(KcFailureNotices::Kind::Library, text); },
        Qt::DirectConnection);
    QObject::connect(
        library->saveFailures(), &library::audio::KcSaveFailures::signalSaveRecovered, notices,
        [notices] { notices->recovered(KcFailureNotices::Kind::Library); }, Qt::DirectConnection);
    library->setTextDecoder(
        [decoder](const char *text, int length) { return decoder->decode(text, length); });
    library->setTrackProviders(
        [plugins](QAtomicInt *stop) {
            plugins->beginPluginUse(stop);
            return plugins->plugins(PluginTypeTrackProvider);
        },
        [](QAtomicInt *stop) { KcPluginManager::endPluginUseWhileAlive(stop); });
}
} // namespace

KcStartupSequence::KcStartupSequence(const Subsystems &subsystems) : upper(subsystems) {}

int KcStartupSequence::buildInterface(const QString &dataPath)
{
    // The interface's own allocations never wait for the library's threads.
    KcHeap::useOwnArena();
    // The file's check runs while the rest comes up and the playlists are
    // read; nothing is written into it before its verdict.
    // A termination signal closes a box before the user has read it.
    KcDatabaseRecovery recovery(dataPath, upper.boxes, [] {
        const auto *app = qobject_cast<const KcKestrellaApplication *>(QCoreApplication::instance());
        return app && app->quitBySignal();
    });
    if (!recovery.open())
        return NoDatabase;

    core::KcHashFilesStorage::instance()->setRoot(QDir(dataPath).filePath(QStringLiteral("files")));

    KcCoreEngine *core = KcCoreEngine::instance();
    core->init();
    // Every refusal the user is shown is in the log too.
    QObject::connect(core, &KcCoreEngine::signalError, core, [](const QString &text) {
        qCWarning(lcCore).noquote() << QStringLiteral("KcCoreEngine::signalError: %1").arg(text);
    });
    upper.gui->initConnections();

    updater::KcUpdatesManager::instance()->setUrl(updater::KcUpdatesManager::serviceUrl());

    KcLanguageManager *languages = KcLanguageManager::instance();
    languages->scanLanguages();
    languages->selectByCode(KcPlayerSettings::instance()->languageCode());
    languages->apply();

    upper.associations->reloadLibrary();
    upper.associations->addSupportedFormat(QStringLiteral("*.ktskin"));
    upper.associations->addSupportedFormats(playlist::KcPlaylistFile::patterns());
    core->setFileAssociations(upper.associations);

    upper.skins->open(QStringLiteral("Skins"), QStringLiteral("Skins"));

    KcPluginManager *plugins = KcPluginManager::instance();
    registerLoaders(plugins, upper.gui);
    plugins->loadPlugins(PluginTypeVisualizationEngine | PluginTypeVisualization | PluginTypeSoundEngine |
                         PluginTypeTrackProvider | PluginTypeEncodingDetector);

    KcVisualizationManager::instance()->init();

    QSharedPointer<kdb::KcDatabase> database = recovery.database();
    if (!database)
        return NoDatabase;
    KcDatabaseRecovery::tellDamageFound(database, upper.boxes);
    KcAudioLibrary::setDatabase(database);

    // Lives as long as the process, like the library that uses it.
    static encoding::KcTextDecoder decoder("UTF-8");
    decoder.setDetectors(plugins->encodingDetectors());
    plugins->setTextDecoder(&decoder);
    connectLibrary(KcAudioLibrary::instance(), plugins, &decoder);

    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    QObject::connect(playlists, &KcPlaylistManager::saveFailed, playlists,
                     [](ulong playlistId, const QString &message) {
                         KcFailureNotices::instance()->report(KcFailureNotices::Kind::Playlist,
                                                              QString::number(playlistId), message);
                     });
    QObject::connect(playlists, &KcPlaylistManager::saveRecovered, playlists, [](ulong playlistId) {
        KcFailureNotices::instance()->recovered(KcFailureNotices::Kind::Playlist,
                                                QString::number(playlistId));
    });
    KcPlaylistManager::setDatabase(database);
    if (playlists->loadPlaylists() < 0 || !recovery.soundAfterCheck()) {
        // The check or the reading found the file damaged: it is rebuilt
        // once nobody holds it any more, and the playlists are read again.
        KcAudioLibrary::setDatabase({});
        KcPlaylistManager::setDatabase({});
        database.reset();
        database = recovery.recover();
        if (!database)
            return NoDatabase;
        KcDatabaseRecovery::tellDamageFound(database, upper.boxes);
        KcAudioLibrary::setDatabase(database);
        KcPlaylistManager::setDatabase(database);
        if (playlists->loadPlaylists() < 0)
            return NoDatabase;
    }

    openDatabase = database;
    return upper.gui->createGui() ? 0 : NoInterface;
}

void KcStartupSequence::startPlayback(bool firstRun, const QString &launchDirectory)
{
    KcCoreEngine *core = KcCoreEngine::instance();
    core->setLaunchDirectory(launchDirectory);
    core->start();

    if (firstRun)
        upper.gui->setDefaultHotkeys(true);

    KcPluginManager *plugins = KcPluginManager::instance();
    QMenu *miscMenu = upper.gui->miscMenu();
    plugins->setAddonMenus(miscMenu, upper.gui->trayMenu());

    if (!plugins->soundEngine())
        upper.boxes->critical(tr("Fatal error"), tr("No results sound engine!"));

    plugins->loadPlugins(PluginTypeAddon);
    upper.associations->updateGroupStates();
    KcEqualizerManager::instance()->restore();
    // What the start freed (the playlists' reading, the database's check,
    // the skin's decoding) goes back to the system now rather than when
    // the allocator's decay comes to it, seconds later.
    KcHeap::trimAside();
}

void KcStartupSequence::endQuit(int exitCode)
{
    KcInstanceExit::releaseClaim();
    if (!KcInstanceExit::threadHeldByKernel())
        return;
    qCWarning(lcCore, "KcStartupSequence::endQuit: a thread waits in the kernel for a disk or share that "
                      "does not answer; the player gives up its instance and ends without it");
    KcInstanceExit::leave(exitCode, openDatabase.toStrongRef());
}

void KcStartupSequence::tellUnsaved(Quit quit)
{
    const QStringList lost = KcFailureNotices::instance()->outstanding();
    if (lost.isEmpty())
        return;
    qCWarning(lcCore).noquote() << QStringLiteral(
                                       "KcStartupSequence::shutdown: quitting without what could not be "
                                       "saved: %1")
                                       .arg(lost.join(QStringLiteral(" / ")));
    // A signal's sender waits a few seconds at most: a box would hold the
    // quit until the process is killed.
    if (quit == Quit::BySignal)
        return;
    upper.boxes->warning(
        nullptr, tr("Kestrella"),
        tr("The player quits without what it could not save:\n\n%1").arg(lost.join(QStringLiteral("\n\n"))));
}

void KcStartupSequence::shutdown(Quit quit)
{
    // A library job inside one long read (a file with a huge cover) is not
    // waited for: once the settings are on the disk the process ends at
    // once, as after a kill. The job's open transaction is rolled back by
    // the database and its unfinished files never replace a stored one.
    // A playlist save is stopped the same way; what it could not store was
    // told to the user and logged. An addition still inside a write
    // transaction is waited for until it commits, and the tracks it stored
    // whose reports had not reached the playlists yet get their rows: the
    // rows of every track the library stored are kept then, once the save
    // workers have stopped.
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    KcAudioLibrary *library = KcAudioLibrary::instance();
    const bool libraryStopped = library->stopAllThreads(QDeadlineTimer(libraryJobStopMs));
    // The rows the quit still adds start no playback.
    QObject::disconnect(playlists, &KcPlaylistManager::playlistItemAdded, KcCoreEngine::instance(), nullptr);
    library->relayLeftTracks(QDeadlineTimer(additionStoreStopMs));
    const bool savesStopped = playlists->stopAllJobs(QDeadlineTimer(libraryJobStopMs));
    playlists->keepShownItems(savesStopped);
    if (!libraryStopped || !savesStopped) {
        KcPlayerSettings::instance()->saveAll();
        qCWarning(lcCore,
                  "KcStartupSequence::shutdown: a library job did not stop within %d ms; quitting without it",
                  libraryJobStopMs);
        tellUnsaved(quit);
        KcInstanceExit::leave(0, openDatabase.toStrongRef());
    }
    tellUnsaved(quit);
    KcCoreEngine::instance()->deleteLater();
    upper.gui->dispose();
    KcPluginManager::instance()->deleteLater();
    KcPlaylistManager::instance()->deleteLater();
    KcPlayerSettings::instance()->deleteLater();
    upper.skins->dispose();
    KcVisualizationManager::instance()->deleteLater();
    KcFailureNotices::instance()->deleteLater();
}
