// playlist_driver DATABASE FOLDER SLEEP_MS: starts as the player does (loads
// the playlists of DATABASE), adds every "*.kfake" file of FOLDER to the
// active playlist through the library jobs, each file taking SLEEP_MS to
// read, and exits once the addition has been stored. It prints "read" when
// the files have been read and "tracks stored" when the library has stored
// their tracks. The crash test kills it at random moments.
#include "faketagprovider.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistmanager.h"

#include <QCoreApplication>
#include <QDir>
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
        [&] { return QList<KiPlugin *>{&provider}; }, [] {});
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    manager->loadPlaylists();
    QStringList files;
    const QDir folder(arguments[2]);
    for (const QString &name : folder.entryList({QStringLiteral("*.kfake")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    // Phase marks on standard output, for the kill test to aim at.
    QObject::connect(manager, &playlist::KcPlaylistManager::tracksAdditionFinished, [] {
        std::fputs("read\n", stdout);
        std::fflush(stdout);
    });
    QObject::connect(manager, &playlist::KcPlaylistManager::tracksSaveFinished, [] {
        std::fputs("tracks stored\n", stdout);
        std::fflush(stdout);
    });
    manager->addFiles(manager->activePlaylist(), files);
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
