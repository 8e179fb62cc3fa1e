// Imports a folder the way the player adds one to a playlist: the plug-in
// manager loads the track providers and encoding detectors from
// build/bin/plugins, the library searches the folder, reads every file,
// saves the tracks and reads their covers. Prints the number of files found,
// the tracks stored, the seconds from the request until the last job ended,
// and files per second. The process may be killed at any moment: the data
// folder's database stays sound.
#include "common/kchashfilesstorage.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcpluginmanager.h"
#include "host/kctextdecoder.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "sdk/keplugintype.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using library::audio::KcAudioLibrary;

namespace
{

int storedTracks(const QSharedPointer<kdb::KcDatabase> &db)
{
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    const auto statement = transaction.connection().prepare("SELECT COUNT(*) FROM \"KcAudioTrack\"");
    const int tracks = statement->step() ? statement->integer(0) : 0;
    transaction.commit();
    return tracks;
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
        [manager] {
            manager->beginPluginUse();
            return manager->plugins(PluginTypeTrackProvider);
        },
        [manager] { manager->endPluginUse(); });

    int files = 0;
    QObject::connect(library, &KcAudioLibrary::progress,
                     [&](int total, int, const QString &comment, Qt::HANDLE) {
                         if (comment == QLatin1String("Reading..."))
                             files = total;
                     });
    const auto finish = [&] { application.quit(); };
    QObject::connect(library, &KcAudioLibrary::updateCoversFinished, finish);
    QObject::connect(library, &KcAudioLibrary::signalEndOfProcessing, finish);

    QElapsedTimer timer;
    timer.start();
    library->addDirs({folder}, true);
    application.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("files: %d\n", files);
    std::printf("tracks: %d\n", storedTracks(db));
    std::printf("seconds: %.3f\n", seconds);
    std::printf("import_files_per_s: %.1f\n", seconds > 0 ? files / seconds : 0.0);
    library->stopAllThreads();
    delete manager;
    return 0;
}
