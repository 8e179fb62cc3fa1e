// library_store [TRACKS]: stores TRACKS tracks (100,000 by default) with
// 10,000 albums, 2,000 artists, 500 composers and 40 genres into a new
// database, in write transactions of ten tracks, each track saved with its
// artist, composer, album and genre (inserted when new, updated otherwise).
// Then looks up 10,000 random tracks by hash, each in a read transaction of
// its own and loaded with its relations. The lookup is also timed after the
// first tenth of the tracks, to show that it does not grow with the library.
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabase.h"
#include "library/kclibraryschema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace library::audio;
using kdb::KcDatabase;
using kdb::KcObjectTraits;
using kdb::KcTransaction;

namespace
{

// Id 0 marks an object not stored yet. A null pointer is skipped, which also covers a relation
// whose dynamic cast in main() gives null.
template <class T> void store(KcDatabase &db, const QSharedPointer<T> &object)
{
    if (!object)
        return;
    if (object->id() == 0)
        db.persist(object);
    else
        db.update(object);
}

// Owns the related objects that all tracks point to. They must stay shared, not copied per track:
// store() decides by the object's own id whether a later batch inserts or updates it.
struct Library {
    QList<QSharedPointer<KcAudioArtist>> artists;
    QList<QSharedPointer<KcAudioComposer>> composers;
    QList<QSharedPointer<KcAudioGenre>> genres;
    QList<QSharedPointer<KcAudioAlbum>> albums;
};

Library makeRelated()
{
    Library library;
    for (int i = 0; i < 2000; ++i) {
        library.artists << QSharedPointer<KcAudioArtist>::create();
        library.artists.last()->setName(QStringLiteral("Artist %1 and the Players").arg(i));
    }
    for (int i = 0; i < 500; ++i) {
        library.composers << QSharedPointer<KcAudioComposer>::create();
        library.composers.last()->setName(QStringLiteral("Composer %1").arg(i));
    }
    for (int i = 0; i < 40; ++i) {
        library.genres << QSharedPointer<KcAudioGenre>::create();
        library.genres.last()->setName(QStringLiteral("Genre %1").arg(i));
    }
    for (int i = 0; i < 10000; ++i) {
        library.albums << QSharedPointer<KcAudioAlbum>::create();
        // Gives each artist five albums: artist 7 gets albums 7, 2007, 4007, 6007 and 8007.
        library.albums.last()->setArtist(library.artists[i % 2000]);
        library.albums.last()->setTitle(QStringLiteral("Album number %1 (Remastered)").arg(i));
    }
    return library;
}

QSharedPointer<KcAudioTrack> makeTrack(const Library &library, int i, int tracks)
{
    // Spreads the tracks evenly over the albums in order: with 100,000 tracks, track 12,345 falls
    // on album 1,234, and ten neighbours share one album. The product is taken in 64 bits because
    // i * 10,000 passes the int range from i = 214,749 on. As i stays below tracks, the index
    // stays inside the list.
    const int albumIndex = int(qint64(i) * library.albums.size() / tracks);
    const auto &album = library.albums[albumIndex];
    auto track = QSharedPointer<KcAudioTrack>::create();
    // The track's own number ends the name and keeps each path distinct; track 12,345 of 100,000
    // becomes "06 - Track title 12345.ape" in the folder of album 1,234.
    track->setFile(QStringLiteral("/home/user/Music/%1/%2/%3 - Track title %4.ape")
                       .arg(album->artist()->name(), album->title())
                       .arg(i % 10 + 1, 2, 10, QChar(u'0'))
                       .arg(i));
    track->setTitle(QStringLiteral("Track title %1").arg(i));
    track->setFileExtension(QStringLiteral("ape"));
    track->setExists(true);
    track->setYear(1960 + i % 60);
    track->setLength(180 + i % 240);
    track->setFileSize(30000000 + i);
    track->setTrackNumber(i % 10 + 1);
    track->setBitRate(900);
    track->setSampleRate(44100);
    track->setChannels(2);
    track->setComment(QStringLiteral("Ripped from CD"));
    // One track in twenty carries 1,500 characters of lyrics, so that the stored tracks differ
    // widely in size.
    if (i % 20 == 0)
        track->setLyrics(QString(1500, QChar(u'l')));
    track->setAlbum(album);
    track->setArtist(album->artist());
    track->setComposer(library.composers[i % library.composers.size()]);
    // The genre follows the album, so an album's tracks agree on it, while the composer changes
    // from track to track.
    track->setGenre(library.genres[albumIndex % library.genres.size()]);
    return track;
}

// Mean microseconds of one lookup of a random stored track by hash.
double timeLookups(const QSharedPointer<KcDatabase> &db, const QStringList &hashes, int count)
{
    // Seeded anew on each call, so the early and the final measurement draw from the same random
    // sequence.
    QRandomGenerator random(42);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const QString &hash = hashes[int(random.bounded(qsizetype(hashes.size())))];
        KcTransaction transaction(db, KcTransaction::Mode::Read);
        auto result = db->query<KcAudioTrack>(KcObjectTraits<KcAudioTrack>::byKey(hash));
        const auto track = result.next();
        // The album is checked too, so a track that comes back without its relations ends the run
        // instead of yielding a time.
        if (!track || track->hash() != hash || !track->album()) {
            std::fprintf(stderr, "lookup failed\n");
            std::exit(1);
        }
        transaction.commit();
    }
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

} // namespace

int main(int argc, char **argv)
{
    const int tracks = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int lookups = 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("database.data"));
    auto db = KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);

    const Library library = makeRelated();
    QStringList hashes;
    double earlyLookup = 0;
    QElapsedTimer timer;
    qint64 storeNs = 0;
    for (int first = 0; first < tracks; first += 10) {
        QList<QSharedPointer<KcAudioTrack>> batch;
        // The last batch may be shorter: 25 tracks make batches of 10, 10 and 5.
        for (int i = first; i < qMin(first + 10, tracks); ++i)
            batch << makeTrack(library, i, tracks);
        // Started only after the batch is built, so the sum holds the transaction with its commit,
        // but not the making of the tracks.
        timer.start();
        KcTransaction transaction(db);
        for (const auto &track : batch) {
            // Related objects go first: the artist before the album that refers to it, and all
            // four before the track.
            store(*db, qSharedPointerDynamicCast<KcAudioArtist>(track->artist()));
            store(*db, qSharedPointerDynamicCast<KcAudioComposer>(track->composer()));
            store(*db, qSharedPointerDynamicCast<KcAudioAlbum>(track->album()));
            store(*db, qSharedPointerDynamicCast<KcAudioGenre>(track->genre()));
            store(*db, track);
        }
        transaction.commit();
        storeNs += timer.nsecsElapsed();
        // Collected after the commit, so timeLookups() only draws hashes of tracks already in the
        // database.
        for (const auto &track : batch)
            hashes << track->hash();
        // Met once, when exactly a tenth is stored: for 100,000 tracks at first = 9,990. The count
        // has to be a multiple of 100 for a batch to end there.
        if (first + 10 == tracks / 10)
            earlyLookup = timeLookups(db, hashes, lookups);
    }
    const double storeSeconds = double(storeNs) / 1e9;
    const double lookup = timeLookups(db, hashes, lookups);

    std::printf("tracks: %d\n", tracks);
    std::printf("journal_wal: %d\n", db->isWal() ? 1 : 0);
    std::printf("store_seconds: %.2f\n", storeSeconds);
    std::printf("file_mb: %.1f\n", double(QFileInfo(path).size()) / 1048576.0);
    std::printf("lookup_us_at_%d: %.1f\n", tracks / 10, earlyLookup);
    std::printf("store_tracks_per_s: %.0f\n", tracks / storeSeconds);
    std::printf("lookup_us: %.1f\n", lookup);
    return 0;
}
