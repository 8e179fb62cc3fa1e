// playlist_file_scale: an extended .m3u of 100,000 entries ("#EXTINF" line and
// path each, about 10 MB) opened into an empty playlist through the playlist
// manager, as an Open of the list does, and followed until every track is
// stored:
//   list_mb            the size of the list
//   read_list_ms       the call that queues the addition (on the calling
//                      thread)
//   open_stall_ms      the longest the calling thread's event loop (the
//                      window's, in the player) waited from the call until
//                      the list's first item arrived
//   max_stall_ms       the same until the addition ended (its tracks
//                      arriving and stored)
//   added_100k_cpu_s   CPU time of the whole addition, all threads
//   added_100k_s       the addition until its items are stored
//   peak_rss_mb        the highest resident memory of the process
//   items              items in the playlist at the end (100000 when every
//                      entry was added)
#include "bench/guistalls/stallmeter.h"
#include "bench/playlists/processfigures.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistmanager.h"
#include "tests/library/playlists/faketagprovider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace library::audio;

namespace
{

const int entries = 100000;

// The list of files, each with a title line as players write them, by
// their paths relative to the list.
qint64 writeList(const QString &path, const QStringList &files)
{
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly))
        return -1;
    list.write("#EXTM3U\n");
    for (qsizetype i = 0; i < files.size(); ++i) {
        list.write(QStringLiteral(
                       "#EXTINF:%1,The Artist Number %2 - A Song Title of Quite Usual Length %3\nmusic/%4\n")
                       .arg(120 + i % 200)
                       .arg(i % 2000, 4, 10, QLatin1Char('0'))
                       .arg(i, 6, 10, QLatin1Char('0'))
                       .arg(QFileInfo(files.at(i)).fileName())
                       .toUtf8());
    }
    return list.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QStringList files =
        FakeTagProvider::makeFiles(dir.filePath(QStringLiteral("music")), QStringLiteral("track"), entries);
    const QString listPath = dir.filePath(QStringLiteral("everything.m3u"));
    const qint64 listSize = writeList(listPath, files);
    if (files.size() != entries || listSize <= 0) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }

    const QSharedPointer<kdb::KcDatabase> db =
        kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
    library::KcLibrarySchema::prepare(db);
    KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    FakeTagProvider provider;
    KcAudioLibrary::instance()->setTrackProviders([&](QAtomicInt *) { return QList<KiPlugin *>{&provider}; },
                                                  [](QAtomicInt *) {});
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    manager->loadPlaylists();
    const ulong id = manager->createAudioPlaylist(QStringLiteral("Opened"));

    StallMeter opening;
    StallMeter stalls;
    double openStallMs = -1;
    QObject::connect(manager, &playlist::KcPlaylistManager::playlistItemAdded, manager, [&] {
        if (openStallMs < 0)
            openStallMs = opening.stop();
    });
    opening.start();
    stalls.start();
    QElapsedTimer timer;
    timer.start();
    const double cpu = processCpuSeconds();
    manager->addFiles(id, {listPath});
    const double readMs = timer.nsecsElapsed() / 1e6;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!manager->isProcessing())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    const double stallMs = stalls.stop();
    const double addSeconds = timer.nsecsElapsed() / 1e9;
    const double addCpuSeconds = processCpuSeconds() - cpu;
    const int items = manager->itemCount(id);

    std::printf("list_mb: %.1f\n", listSize / 1e6);
    std::printf("read_list_ms: %.0f\n", readMs);
    std::printf("open_stall_ms: %.0f\n", openStallMs);
    std::printf("max_stall_ms: %.0f\n", stallMs);
    std::printf("added_100k_cpu_s: %.2f\n", addCpuSeconds);
    std::printf("added_100k_s: %.2f\n", addSeconds);
    std::printf("peak_rss_mb: %.0f\n", statusKb("VmHWM") / 1024.0);
    std::printf("items: %d\n", items);
    delete manager;
    KcAudioLibrary::instance()->stopAllThreads();
    return items == entries ? 0 : 1;
}
