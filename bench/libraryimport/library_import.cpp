// Imports a folder the way the player adds one to a new playlist: the plug-in
// manager loads the track providers and encoding detectors from
// build/bin/plugins, the library searches the folder, reads every file,
// saves the tracks and reads their covers, and the playlist manager stores
// the playlist's items. Prints the number of files found, the tracks and
// playlist items stored, the seconds from the request until the last job
// ended, and files per second. The process may be killed at any moment: the
// data folder's database stays sound.
#include "common/kchashfilesstorage.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcpluginmanager.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/keplugintype.h"
#include "sdk/playlist/keplaylisttype.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>

using library::audio::KcAudioLibrary;

namespace
{

int rows(const QSharedPointer<kdb::KcDatabase> &db, const QByteArray &sql)
{
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare(sql);
    const int count = statement->step() ? statement->integer(0) : 0;
    transaction.commit();
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 && !(arguments.size() == 4 && arguments.at(2) == QLatin1String("--data"))) {
        std::fprintf(stderr, "usage: library_import FOLDER [--data DIR]\n");
        return 2;
    }
    const QString folder = QFileInfo(arguments.at(1)).absoluteFilePath();
    std::optional<QTemporaryDir> temporary;
    QString data;
    if (arguments.size() == 4) {
        data = QFileInfo(arguments.at(3)).absoluteFilePath();
    } else {
        temporary.emplace();
        data = temporary->path();
    }
    QDir().mkpath(data);

    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(data + QStringLiteral("/database.data"));
    library::KcLibrarySchema::prepare(db);
    core::KcHashFilesStorage::instance()->setRoot(data + QStringLiteral("/files"));

    // The plug-in manager finds "plugins" in the current folder, as the player does.
    QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    encoding::KcTextDecoder decoder("UTF-8");
    KcPluginManager *manager = KcPluginManager::instance();
    manager->setTextDecoder(&decoder);
    manager->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    manager->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
    manager->loadPlugins(PluginTypeTrackProvider | PluginTypeEncodingDetector);

    KcAudioLibrary::setDatabase(db);
    KcAudioLibrary *library = KcAudioLibrary::instance();
    library->setTextDecoder(
        [&decoder](const char *text, int length) { return decoder.decode(text, length); });
    library->setTrackProviders(
        [manager](QAtomicInt *stop) {
            manager->beginPluginUse(stop);
            return manager->plugins(PluginTypeTrackProvider);
        },
        [manager](QAtomicInt *stop) { manager->endPluginUse(stop); });

    playlist::KcPlaylistManager::setDatabase(db);
    playlist::KcPlaylistManager *playlists = playlist::KcPlaylistManager::instance();
    playlists->loadPlaylists();

    int files = 0;
    QObject::connect(library, &KcAudioLibrary::progress,
                     [&](int total, int, const QString &comment, Qt::HANDLE) {
                         if (comment == QLatin1String("Reading..."))
                             files = total;
                     });
    // Done once the addition chain has ended and the manager records no job.
    bool chainEnded = false;
    QObject::connect(library, &KcAudioLibrary::updateCoversFinished, [&] { chainEnded = true; });
    QObject::connect(library, &KcAudioLibrary::signalEndOfProcessing, [&] { chainEnded = true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (chainEnded && playlists->jobs().isEmpty())
            application.quit();
    });
    poll.start(10);

    QElapsedTimer timer;
    timer.start();
    const ulong playlist = playlists->createPlaylist(QStringLiteral("Import"), PlaylistTypeAudio);
    playlists->addDirs(playlist, {folder}, true);
    application.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("files: %d\n", files);
    std::printf("tracks: %d\n", rows(db, "SELECT COUNT(*) FROM \"KcAudioTrack\""));
    std::printf("items: %d\n", rows(db, "SELECT COUNT(*) FROM \"KcPlaylistItem\""));
    std::printf("seconds: %.3f\n", seconds);
    std::printf("import_files_per_s: %.1f\n", seconds > 0 ? files / seconds : 0.0);
    delete playlists;
    library->stopAllThreads();
    delete manager;
    return 0;
}
