// playlist_driver DATABASE FOLDER SLEEP_MS: starts as the player does (loads
// the playlists of DATABASE), adds FOLDER recursively to the active playlist
// through the library jobs, each "*.kfake" file taking SLEEP_MS to read, and
// exits once the addition has been stored. It prints "read" when
// the files have been read and "tracks stored" when the library has stored
// their tracks. The crash test kills it in each phase.
#include "faketagprovider.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistmanager.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(arguments[1]);
    library::KcLibrarySchema::prepare(db);
    library::audio::KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    FakeTagProvider provider;
    provider.sleepMs = arguments[3].toInt();
    library::audio::KcAudioLibrary::instance()->setTrackProviders(
        [&](QAtomicInt *) { return QList<KiPlugin *>{&provider}; }, [](QAtomicInt *) {});
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    manager->loadPlaylists();
    // Phase marks on standard output, for the kill test to aim at.
    QObject::connect(manager, &playlist::KcPlaylistManager::tracksAdditionFinished, [] {
        std::fputs("read\n", stdout);
        std::fflush(stdout);
    });
    QObject::connect(manager, &playlist::KcPlaylistManager::tracksSaveFinished, [] {
        std::fputs("tracks stored\n", stdout);
        std::fflush(stdout);
    });
    manager->addDirs(manager->activePlaylist(), {arguments[2]}, true);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (!manager->isProcessing())
            application.quit();
    });
    poll.start(10);
    const int result = application.exec();
    delete manager;
    library::audio::KcAudioLibrary::instance()->stopAllThreads();
    return result;
}
