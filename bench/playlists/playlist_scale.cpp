// playlist_scale [build DATABASE | measure DATABASE FOLDER | restart DATABASE]: builds a database with one
// playlist of 100,000 tracks (titles, files, sizes and technical values; 10,000 albums by 2,000 artists,
// 500 composers, 40 genres), then runs itself again on it as a fresh process, which measures what a
// start-up, edits and a large addition cost:
//   load_100k_s     loading all playlists as at start-up (and the CPU time
//                   of the loading thread, load_100k_cpu_s)
//   rss_100k_mb     resident memory right after that load
//   format_100k_ms  the track model answering the first line of every row
//   remove_one_100k_ms  removing one item from the middle of the list
//   append_10k_s    adding 10,000 files through the playlist jobs until stored
//   clear_100k_s    clearing the list (then 110,000 items)
// (each with its CPU time, *_cpu_*: the jobs run at the background class,
// so on a busy machine their wall time waits more)
// and once more on a copy of the database whose playlist is temporary:
//   restart_after_temp_100k_s  loading the playlists as at the next start,
//                   which erases the temporary playlist and its items
#include "bench/playlists/processfigures.h"
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "library/playlist/kctrackmodel.h"
#include "tests/library/playlists/faketagprovider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace library::audio;

namespace
{

// Every track count here hangs on this number. build() looks up the album of track i as i / 10, so
// the last track, 99,999, takes album 9,999, the last of the 10,000 made; a larger count needs
// more albums first. measure() also refuses to go on unless exactly this many items load.
const int tracks = 100000;
const int appended = 10000;

// Stores each entity before whatever refers to it: artists, composers and genres, then albums,
// then each track ahead of its playlist item, and the playlist last. Names and numbers derive from
// the loop index alone, so two runs build the same content.
void build(const QString &path)
{
    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    QList<QSharedPointer<KcAudioArtist>> artists;
    QList<QSharedPointer<KcAudioAlbum>> albums;
    QList<QSharedPointer<KcAudioComposer>> composers;
    QList<QSharedPointer<KcAudioGenre>> genres;
    // Spans every persist below, up to the commit that ends the function.
    kdb::KcTransaction transaction(db);
    for (int i = 0; i < 2000; ++i) {
        artists << QSharedPointer<KcAudioArtist>::create();
        artists.last()->setName(QStringLiteral("Artist %1 and the Players").arg(i));
        db->persist(artists.last());
    }
    for (int i = 0; i < 500; ++i) {
        composers << QSharedPointer<KcAudioComposer>::create();
        composers.last()->setName(QStringLiteral("Composer %1").arg(i));
        db->persist(composers.last());
    }
    for (int i = 0; i < 40; ++i) {
        genres << QSharedPointer<KcAudioGenre>::create();
        genres.last()->setName(QStringLiteral("Genre %1").arg(i));
        db->persist(genres.last());
    }
    for (int i = 0; i < 10000; ++i) {
        albums << QSharedPointer<KcAudioAlbum>::create();
        // The artists repeat every 2,000 albums, so each gets five: artist 1 has albums 1, 2001,
        // 4001, 6001 and 8001.
        albums.last()->setArtist(artists[i % artists.size()]);
        albums.last()->setTitle(QStringLiteral("Album number %1").arg(i));
        db->persist(albums.last());
    }
    auto list = QSharedPointer<playlist::KcPlaylist>::create();
    list->setName(QStringLiteral("Everything"));
    list->setType(1);
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items;
    for (int i = 0; i < tracks; ++i) {
        auto track = QSharedPointer<KcAudioTrack>::create();
        // Ten consecutive tracks share an album, and the path repeats the same arithmetic so that
        // it agrees with the entities. Track 20,015 lies in album 2001, by artist 2001 % 2000 = 1,
        // as number 06.
        const QSharedPointer<KcAudioAlbum> album = albums[i / 10];
        track->setFile(QStringLiteral("/home/user/Music/Artist %1/Album number %2/%3 - Song title %4.mp3")
                           .arg(i / 10 % 2000)
                           .arg(i / 10)
                           .arg(i % 10 + 1, 2, 10, QLatin1Char('0'))
                           .arg(i));
        track->setTitle(QStringLiteral("Song title %1").arg(i));
        track->setAlbum(album);
        track->setArtist(album->artist());
        // Composer and genre change with each track, not with each album: track 1,234 gets
        // composer 234 and genre 34, and its neighbour 1,235 gets 235 and 35.
        track->setComposer(composers[i % composers.size()]);
        track->setGenre(genres[i % genres.size()]);
        track->setFileExtension(QStringLiteral("mp3"));
        track->setExists(true);
        track->setYear(1960 + i % 60);
        track->setLength(150 + i % 300);
        track->setFileSize(3000000 + i);
        track->setTrackNumber(i % 10 + 1);
        track->setBitRate(320);
        track->setSampleRate(44100);
        track->setChannels(2);
        db->persist(track);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);
        db->persist(item);
        items << item;
    }
    list->setItems(items);
    db->persist(list);
    transaction.commit();
}

// The steps build on one another: the load gives 100,000 items, the removal leaves 99,999, the
// addition makes 109,999 and the clearing empties the list. Moving a step changes the list size
// the later ones are timed on. The figures are printed after the last step, so output costs
// nothing in them.
int measure(const QString &path, const QString &folder)
{
    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    FakeTagProvider provider;
    // The callback hands out the address of a local object, so the provider has to outlive the
    // library's use of it; the threads are stopped at the end while it still exists. The second
    // callback is empty because there is nothing to free.
    KcAudioLibrary::instance()->setTrackProviders([&](QAtomicInt *) { return QList<KiPlugin *>{&provider}; },
                                                  [](QAtomicInt *) {});
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();

    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuSeconds();
    manager->loadPlaylists();
    const double loadSeconds = timer.nsecsElapsed() / 1e9;
    const double loadCpuSeconds = threadCpuSeconds() - cpuBefore;
    // Read before the model and the new files exist, so neither counts. The field is in kB:
    // 204,800 gives 200 MB. An unread field gives -1 / 1024, which prints as -0.
    const double rssMb = statusKb("VmRSS") / 1024.0;
    const ulong id = manager->activePlaylist();
    // Guards the figures: a playlist of another size would make all later ones meaningless.
    if (manager->itemCount(id) != tracks) {
        std::fprintf(stderr, "loaded %d items\n", manager->itemCount(id));
        return 1;
    }
    manager->setSelectedPlaylist(id);

    // The model lives until the function returns, so whatever it does when the list changes is
    // part of the removal, addition and clearing times.
    playlist::KcTrackModel model(manager);
    timer.restart();
    // The sum gives the formatted strings a use, and its printed value shows whether two runs
    // formatted the same amount of text.
    qsizetype characters = 0;
    for (int row = 0; row < tracks; ++row)
        characters += model.data(model.index(row, 0), 49).toString().size();
    const double formatMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    double cpu = threadCpuSeconds();
    manager->removeItem(id, tracks / 2);
    const double removeOneMs = timer.nsecsElapsed() / 1e6;
    const double removeOneCpuMs = (threadCpuSeconds() - cpu) * 1e3;

    // The files are made before the clock restarts, so creating them is not part of the addition.
    const QStringList files = FakeTagProvider::makeFiles(folder, QStringLiteral("new"), appended);
    timer.restart();
    // CPU time of the whole process, since the addition also works outside this thread; the other
    // steps read only the calling thread's.
    cpu = processCpuSeconds();
    manager->addFiles(id, files);
    QEventLoop loop;
    QTimer poll;
    // The event loop keeps this thread serving events while the jobs run. The end is noticed at
    // the next 5 ms tick, so the wall time can run over by about that much.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!manager->isProcessing())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    const double appendSeconds = timer.nsecsElapsed() / 1e9;
    const double appendCpuSeconds = processCpuSeconds() - cpu;
    // Has to be read before the clearing, as the exit code depends on it.
    const int stored = manager->itemCount(id);

    timer.restart();
    cpu = threadCpuSeconds();
    // The count is asked only if the clearing reports success, and asking for it is inside the
    // timed span.
    const bool cleared = manager->clearPlaylist(id) && manager->itemCount(id) == 0;
    const double clearSeconds = timer.nsecsElapsed() / 1e9;
    const double clearCpuSeconds = threadCpuSeconds() - cpu;

    std::printf("tracks: %d\n", tracks);
    std::printf("items_after_append: %d\n", stored);
    std::printf("format_chars: %lld\n", static_cast<long long>(characters));
    std::printf("format_100k_ms: %.0f\n", formatMs);
    std::printf("remove_one_100k_cpu_ms: %.1f\n", removeOneCpuMs);
    std::printf("remove_one_100k_ms: %.1f\n", removeOneMs);
    std::printf("append_10k_cpu_s: %.2f\n", appendCpuSeconds);
    std::printf("append_10k_s: %.2f\n", appendSeconds);
    std::printf("clear_100k_cpu_s: %.3f\n", clearCpuSeconds);
    std::printf("clear_100k_s: %.3f\n", clearSeconds);
    std::printf("rss_100k_mb: %.0f\n", rssMb);
    std::printf("load_100k_cpu_s: %.2f\n", loadCpuSeconds);
    std::printf("load_100k_s: %.2f\n", loadSeconds);
    delete manager;
    KcAudioLibrary::instance()->stopAllThreads();
    // Success needs 100,000 - 1 + 10,000 = 109,999 items after the addition, and an empty list
    // after the clearing.
    return stored == tracks - 1 + appended && cleared ? 0 : 1;
}

// The start after a session whose 100,000-item playlist was temporary.
int restart(const QString &path)
{
    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    {
        // The inner block ends the transaction object before the manager gets the database.
        kdb::KcTransaction transaction(db);
        // Without a WHERE clause this marks every stored playlist, so the mode alters the database
        // it is given and main() passes it a copy.
        db->execute("UPDATE \"KcPlaylist\" SET \"temporary\"=1");
        transaction.commit();
    }
    KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuSeconds();
    manager->loadPlaylists();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuSeconds = threadCpuSeconds() - cpu;
    // Expects exactly one playlist to remain, active and empty.
    const bool erased =
        manager->itemCount(manager->activePlaylist()) == 0 && manager->playlists().size() == 1;
    std::printf("restart_after_temp_100k_cpu_s: %.3f\n", cpuSeconds);
    std::printf("restart_after_temp_100k_s: %.3f\n", seconds);
    std::fflush(stdout);
    delete manager;
    return erased ? 0 : 1;
}

} // namespace

// The three modes match only with their exact number of arguments; anything else, such as measure
// without a folder, falls through to the full run.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("measure"))
        return measure(arguments[2], arguments[3]);
    if (arguments.size() == 3 && arguments[1] == QLatin1String("restart"))
        return restart(arguments[2]);
    if (arguments.size() == 3 && arguments[1] == QLatin1String("build")) {
        build(arguments[2]);
        return 0;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("database.data"));
    QElapsedTimer timer;
    timer.start();
    build(path);
    std::printf("build_s: %.2f\n", timer.nsecsElapsed() / 1e9);
    // The children write to the same output, so a buffered build figure could otherwise appear
    // after theirs.
    std::fflush(stdout);
    const QString copy = dir.filePath(QStringLiteral("temporary.data"));
    // Copied before either child starts, because measure removes, adds and clears items in the
    // original.
    QFile::copy(path, copy);
    // Waits without a time limit, and turns a crash of the child into exit code 1.
    const auto run = [&](const QStringList &runArguments) {
        QProcess fresh;
        fresh.setProcessChannelMode(QProcess::ForwardedChannels);
        fresh.start(application.applicationFilePath(), runArguments);
        fresh.waitForFinished(-1);
        return fresh.exitStatus() == QProcess::NormalExit ? fresh.exitCode() : 1;
    };
    // The children run one after the other, so they do not compete for the processor or the disk.
    const int restarted = run({QStringLiteral("restart"), copy});
    const int measured = run({QStringLiteral("measure"), path, dir.filePath(QStringLiteral("new"))});
    // Both children have run by now whatever the first returned; the result is 0 only if both gave
    // 0.
    return restarted | measured;
}
