#include "library/audio/kcaudiolibrary.h"

#include "common/kcheap.h"
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiolibraryworker.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kclookupmemo.h"
#include "library/audio/kctrackwriter.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/ketracktype.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{

KcAudioLibrary *self = nullptr;

bool isStream(const QString &file)
{
    for (const char *prefix : {"http://", "https://", "ftp://"}) {
        if (file.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QSharedPointer<kdb::KcDatabase> KcAudioLibrary::db;

KcAudioLibrary *KcAudioLibrary::instance(QObject *parent)
{
    if (!self)
        self = new KcAudioLibrary(parent);
    else
        self->setParent(parent);
    return self;
}

KcAudioLibrary::KcAudioLibrary(QObject *parent)
    : QObject(parent), failures(new KcSaveFailures(this)), skipped(new KcSkippedFiles(this))
{
    qRegisterMetaType<KdAudioTracks>("QList<QSharedPointer<sdk::library::audio::KiAudioTrack>>");
    qRegisterMetaType<KdAudioTracks>("sdk::library::audio::KdAudioTracks");
    qRegisterMetaType<Qt::HANDLE>("Qt::HANDLE");
    connect(&updateTimer, SIGNAL(timeout()), this, SLOT(onUpdateTimerTimeout()));
    KcLibraryEntity::setHashWatcher(this);
    updateTimer.start(5000);
    trackWriter = new KcTrackWriter(this);
    cleaningTimer.setSingleShot(true);
    connect(&cleaningTimer, &QTimer::timeout, this, &KcAudioLibrary::cleanSlice);
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { stopAllThreads(); });
}

void KcAudioLibrary::setDatabase(const QSharedPointer<kdb::KcDatabase> &database)
{
    db = database;
}

void KcAudioLibrary::setTextDecoder(const TextDecoder &decoder)
{
    textDecoder = decoder;
}

void KcAudioLibrary::setTrackProviders(const ProviderAcquire &acquire, const ProviderRelease &release)
{
    providerAcquire = acquire;
    providerRelease = release;
}

void KcAudioLibrary::setTagReader(KiAudioTagReader *tagReader)
{
    QMutexLocker locker(&tagReaderMutex);
    reader = tagReader;
}

KiAudioTagReader *KcAudioLibrary::tagReader() const
{
    QMutexLocker locker(&tagReaderMutex);
    return reader;
}

QList<KiPlugin *> KcAudioLibrary::acquireTrackProviders(QAtomicInt *stop)
{
    return providerAcquire ? providerAcquire(stop) : QList<KiPlugin *>();
}

void KcAudioLibrary::releaseTrackProviders(QAtomicInt *stop)
{
    if (providerRelease)
        providerRelease(stop);
}

// Storing --------------------------------------------------------------------

template <class Concrete, class Interface> bool KcAudioLibrary::store(const QSharedPointer<Interface> &entity)
{
    const QSharedPointer<Concrete> object = qSharedPointerDynamicCast<Concrete>(entity);
    if (!object)
        return false;
    kdb::KcTransaction *transaction = kdb::KcTransaction::current();
    if (!transaction)
        throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
    if (object->id() == 0)
        transaction->database().persist(object);
    else
        transaction->database().update(object);
    return true;
}

template <class Concrete, class Interface, class Step>
void KcAudioLibrary::storeOnce(const QSharedPointer<Interface> &entity, Stored *stored, Step step)
{
    // Entities of other classes are left to store(), which refuses them.
    const void *key = dynamic_cast<const Concrete *>(entity.data());
    if (stored && key) {
        if (stored->contains(key))
            return;
        stored->insert(key);
    }
    step();
}

bool KcAudioLibrary::storeAlbum(const QSharedPointer<KiAudioAlbum> &album, Stored *stored)
{
    if (const QSharedPointer<KiAudioArtist> artist = album->artist())
        storeOnce<KcAudioArtist>(artist, stored, [&] {
            store<KcAudioBitmap>(artist->photo());
            store<KcAudioArtist>(artist);
        });
    bool result = true;
    storeOnce<KcAudioAlbum>(album, stored, [&] {
        store<KcAudioBitmap>(album->cover());
        result = store<KcAudioAlbum>(album);
    });
    return result;
}

namespace
{

// The id of the stored track with hash, 0 when none; in a write transaction.
quint32 storedTrackId(kdb::KcConnection &connection, const QString &hash)
{
    kdb::KcStatement &select =
        connection.statement("SELECT \"id\" FROM \"KcAudioTrack\" WHERE \"hash\" = ? LIMIT 1");
    kdb::KcStatement::Scope scope(select);
    select.bindText(hash);
    return select.step() ? select.id(0) : 0;
}

// Writes what describes the file of a stored track (see
// KcAudioTrackValues::takeRead) and its presence, nothing else.
void updateFileValues(kdb::KcConnection &connection, const KcAudioTrack &track)
{
    kdb::KcStatement &update = connection.statement(
        "UPDATE \"KcAudioTrack\" SET \"exists\" = ?, \"length\" = ?, \"fileSize\" = ?, "
        "\"fileExtension\" = ?, \"bitRate\" = ?, \"sampleRate\" = ?, \"channels\" = ? WHERE \"id\" = ?");
    kdb::KcStatement::Scope scope(update);
    {
        QMutexLocker fields(&track.fieldsMutex());
        update.bindBool(track.exists());
        update.bindInt(track.length());
        update.bindInt(track.fileSize());
        update.bindText(track.fileExtension());
        update.bindInt(track.bitRate());
        update.bindInt(track.sampleRate());
        update.bindInt(track.channels());
        update.bindId(track.id());
    }
    if (update.execute() == 0)
        throw kdb::KexDbException(kdb::KeDbError::ObjectNotPersistent);
}

} // namespace

bool KcAudioLibrary::storeTrack(const QSharedPointer<KiAudioTrack> &track, Stored *stored, Written written)
{
    const auto *object = dynamic_cast<const KcAudioTrack *>(track.data());
    if (!object)
        return false;
    QSharedPointer<KiAudioArtist> artist;
    QSharedPointer<KiAudioComposer> composer;
    QSharedPointer<KiAudioAlbum> album;
    QSharedPointer<KiAudioGenre> genre;
    {
        QMutexLocker locker(&object->fieldsMutex());
        // A station's artist is what it tells while it plays, which its row
        // does not keep (KcTable<KcAudioTrack>).
        if (object->type() != TrackTypeStream)
            artist = object->artist();
        composer = object->composer();
        album = object->album();
        genre = object->genre();
    }
    if (written == Written::Covers) {
        if (album)
            storeAlbum(album, stored);
        return true;
    }
    if (written == Written::FileValues) {
        kdb::KcTransaction *transaction = kdb::KcTransaction::current();
        if (!transaction)
            throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
        kdb::KcConnection &connection = transaction->connection();
        if (object->id() == 0) {
            // Another job stored the file since this one looked it up.
            if (const quint32 id = storedTrackId(connection, object->storedHash())) {
                auto *own = const_cast<KcAudioTrack *>(object);
                QMutexLocker locker(&own->fieldsMutex());
                kdb::KcObjectTraits<KcAudioTrack>::id(*own) = id;
            }
        }
        if (object->id() != 0) {
            // The album carries the cover the file embeds; the rest of the
            // row is what the user and the player keep.
            if (album)
                storeAlbum(album, stored);
            updateFileValues(connection, *object);
            return true;
        }
    }
    if (artist)
        storeOnce<KcAudioArtist>(artist, stored, [&] {
            store<KcAudioBitmap>(artist->photo());
            store<KcAudioArtist>(artist);
        });
    if (composer)
        storeOnce<KcAudioComposer>(composer, stored, [&] {
            store<KcAudioBitmap>(composer->photo());
            store<KcAudioComposer>(composer);
        });
    if (album)
        storeAlbum(album, stored);
    if (genre)
        storeOnce<KcAudioGenre>(genre, stored, [&] { store<KcAudioGenre>(genre); });
    return store<KcAudioTrack>(track);
}

bool KcAudioLibrary::saveTags(QSharedPointer<KiAudioTrack>)
{
    return false;
}

bool KcAudioLibrary::saveTrack(QSharedPointer<KiAudioTrack> track)
{
    if (!track)
        return false;
    std::optional<kdb::KexDbException> failure;
    const bool saved = kdb::inTransaction(
        db, "KcAudioLibrary::saveTrack", [&] { return storeTrack(track, nullptr); }, &failure);
    noteSave(saved, failure);
    return saved;
}

bool KcAudioLibrary::saveTracks(QList<QSharedPointer<KiAudioTrack>> tracks)
{
    const std::optional<kdb::KexDbException> failure = tryToSaveTracks(tracks);
    if (failure)
        failure->warn("KcAudioLibrary::saveTracks");
    noteSave(!failure, failure);
    return !failure;
}

void KcAudioLibrary::noteSave(bool saved, const std::optional<kdb::KexDbException> &failure)
{
    if (failure)
        failures->failed(*failure);
    else if (saved)
        failures->saved();
}

std::optional<kdb::KexDbException> KcAudioLibrary::tryToSaveTracks(const KdAudioTracks &tracks,
                                                                   Written written)
{
    if (!db)
        return kdb::KexDbException(kdb::KeDbError::NotInTransaction);
    try {
        kdb::KcTransaction transaction(db);
        // The tracks of an album share it, its artist and their genre: each
        // is written once per transaction.
        Stored stored;
        for (const QSharedPointer<KiAudioTrack> &track : tracks) {
            if (track)
                storeTrack(track, &stored, written);
        }
        transaction.commit();
        return std::nullopt;
    } catch (const kdb::KexDbException &error) {
        return error;
    }
}

bool KcAudioLibrary::saveAlbum(QSharedPointer<KiAudioAlbum> album)
{
    return album &&
           kdb::inTransaction(db, "KcAudioLibrary::saveAlbum", [&] { return storeAlbum(album, nullptr); });
}

bool KcAudioLibrary::saveArtist(QSharedPointer<KiAudioArtist> artist)
{
    return artist && kdb::inTransaction(db, "KcAudioLibrary::saveArtist", [&] {
               store<KcAudioBitmap>(artist->photo());
               return store<KcAudioArtist>(artist);
           });
}

bool KcAudioLibrary::saveComposer(QSharedPointer<KiAudioComposer> composer)
{
    return composer && kdb::inTransaction(db, "KcAudioLibrary::saveComposer", [&] {
               store<KcAudioBitmap>(composer->photo());
               return store<KcAudioComposer>(composer);
           });
}

bool KcAudioLibrary::saveGenre(QSharedPointer<KiAudioGenre> genre)
{
    return kdb::inTransaction(db, "KcAudioLibrary::saveGenre", [&] { return store<KcAudioGenre>(genre); });
}

bool KcAudioLibrary::saveBitmap(QSharedPointer<KiAudioBitmap> bitmap)
{
    return kdb::inTransaction(db, "KcAudioLibrary::saveBitmap", [&] { return store<KcAudioBitmap>(bitmap); });
}

QSharedPointer<KiAudioTrack> KcAudioLibrary::createStreamTrack(const QString &station, const QString &url)
{
    auto track = QSharedPointer<KcAudioTrack>::create();
    track->setExists(true);
    track->setStation(station);
    track->setFile(url);
    track->setFileExtension(QStringLiteral("STREAM"));
    track->setType(TrackTypeStream);
    return saveTrack(track) ? track : QSharedPointer<KiAudioTrack>();
}

// Track creator --------------------------------------------------------------

template <class Concrete> QSharedPointer<Concrete> KcAudioLibrary::find(const QString &key) const
{
    if (!db || key.isNull())
        return QSharedPointer<Concrete>();
    try {
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        kdb::KcQueryResult<Concrete> result = db->query<Concrete>(kdb::KcObjectTraits<Concrete>::byKey(key));
        const QSharedPointer<Concrete> object = result.next();
        transaction.commit();
        return object;
    } catch (const kdb::KexDbException &error) {
        error.warn("KcAudioLibrary::find");
        return QSharedPointer<Concrete>();
    }
}

template <class Concrete, class Interface, class Make>
QSharedPointer<Interface> KcAudioLibrary::lookup(const KcEntityCache<Interface> &cache, const QString &key,
                                                 Make make)
{
    // A reader of an addition asks again for what it was answered before.
    KcLookupMemo *const memo = KcLookupMemo::current();
    if (memo) {
        if (QSharedPointer<Interface> held = memo->value<Interface>(key))
            return held;
    }
    const QSharedPointer<Interface> found = [&] {
        for (;;) {
            quint64 cleaning = 0;
            {
                QMutexLocker locker(&mutex);
                if (const QSharedPointer<Interface> cached = cache.value(key))
                    return cached;
                cleaning = cleanings;
            }
            const QSharedPointer<Interface> stored = find<Concrete>(key);
            QMutexLocker locker(&mutex);
            // Another job may have made it meanwhile; a cleaning meanwhile may
            // have dropped one that was stored after the reading: read again.
            if (const QSharedPointer<Interface> cached = cache.value(key))
                return cached;
            if (stored)
                return stored;
            if (cleaning == cleanings)
                return make();
        }
    }();
    if (memo)
        memo->insert<Interface>(key, found);
    return found;
}

void KcAudioLibrary::lookUpTracks(const QStringList &files)
{
    if (!db)
        return;
    QHash<QString, QString> hashes;
    hashes.reserve(files.size());
    QStringList keys;
    for (const QString &file : files) {
        const QString location = isStream(file) ? file : QDir::toNativeSeparators(file);
        const QString hash = KcLibraryEntity::makeHash(location, 0);
        hashes.insert(location, hash);
        keys.append(hash);
    }
    QHash<QString, QSharedPointer<KiAudioTrack>> stored;
    try {
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        kdb::KcQueryResult<KcAudioTrack> result =
            db->query<KcAudioTrack>(kdb::KcObjectTraits<KcAudioTrack>::byKeys(keys));
        // By a hash the track does not keep: it is reported and shown for
        // good, as a hundred thousand of them may be.
        while (const QSharedPointer<KcAudioTrack> track = result.next())
            stored.insert(track->storedHash(), track);
        transaction.commit();
    } catch (const kdb::KexDbException &error) {
        // The files are looked up one by one.
        error.warn("KcAudioLibrary::lookUpTracks");
        return;
    }
    KcLookupMemo::here().expect(std::move(hashes), std::move(stored));
}

QSharedPointer<KiAudioTrack> KcAudioLibrary::createTrack(const QString &file, int start)
{
    const QString location = isStream(file) ? file : QDir::toNativeSeparators(file);
    const auto created = [&] {
        auto fresh = QSharedPointer<KcAudioTrack>::create();
        fresh->setFile(location);
        if (isStream(location))
            fresh->setType(TrackTypeStream);
        fresh->setStart(start);
        fresh->setExists(KcLocalFileName::exists(location));
        return fresh;
    };
    if (KcLookupMemo *const memo = KcLookupMemo::current())
        return createReadTrack(*memo, location, start, created());
    const QSharedPointer<KiAudioTrack> track =
        lookup<KcAudioTrack>(trackCache, KcLibraryEntity::makeHash(location, start), [&] {
            const QSharedPointer<KcAudioTrack> fresh = created();
            trackCache.insert(fresh->hash(), fresh);
            return QSharedPointer<KiAudioTrack>(fresh);
        });
    track->setExists(KcLocalFileName::exists(track->file()));
    return track;
}

QSharedPointer<KiAudioTrack> KcAudioLibrary::createReadTrack(KcLookupMemo &memo, const QString &location,
                                                             int start,
                                                             const QSharedPointer<KiAudioTrack> &fresh)
{
    // The stored track as the run's look-up found it, or as it is now; never
    // the cached one, which another job may be reading or the interface
    // showing. A file another job stores meanwhile is found by the store
    // (tryToSaveTracks).
    QSharedPointer<KiAudioTrack> stored;
    if (const auto looked = start == 0 ? memo.take(location) : std::nullopt)
        stored = *looked;
    else
        stored = find<KcAudioTrack>(KcLibraryEntity::makeHash(location, start));
    if (stored) {
        stored->setExists(fresh->exists());
        memo.readFor(fresh, stored);
    }
    return fresh;
}

void KcAudioLibrary::takeStored(KdAudioTracks *made)
{
    KcLookupMemo *const memo = KcLookupMemo::current();
    if (!memo)
        return;
    for (QSharedPointer<KiAudioTrack> &track : *made) {
        if (!track)
            continue;
        if (QSharedPointer<KiAudioTrack> stored = memo->storedFor(track)) {
            KcAudioTrackValues::takeRead(track, stored);
            track = std::move(stored);
        }
    }
}

QSharedPointer<KiAudioAlbum> KcAudioLibrary::album(QSharedPointer<KiAudioArtist> artist, const QString &title)
{
    return lookup<KcAudioAlbum>(albumCache, KcAudioAlbum::makeHash(artist, title), [&] {
        auto created = QSharedPointer<KcAudioAlbum>::create();
        created->setTitle(title);
        created->setArtist(artist);
        albumCache.insert(created->hash(), created);
        return QSharedPointer<KiAudioAlbum>(created);
    });
}

QSharedPointer<KiAudioArtist> KcAudioLibrary::artist(const QString &name)
{
    return lookup<KcAudioArtist>(artistCache, name, [&] {
        auto created = QSharedPointer<KcAudioArtist>::create();
        created->setName(name);
        artistCache.insert(name, created);
        return QSharedPointer<KiAudioArtist>(created);
    });
}

QSharedPointer<KiAudioComposer> KcAudioLibrary::composer(const QString &name)
{
    return lookup<KcAudioComposer>(composerCache, name, [&] {
        auto created = QSharedPointer<KcAudioComposer>::create();
        created->setName(name);
        composerCache.insert(name, created);
        return QSharedPointer<KiAudioComposer>(created);
    });
}

QSharedPointer<KiAudioGenre> KcAudioLibrary::genre(const QString &name)
{
    return lookup<KcAudioGenre>(genreCache, name, [&] {
        auto created = QSharedPointer<KcAudioGenre>::create();
        created->setName(name);
        genreCache.insert(name, created);
        return QSharedPointer<KiAudioGenre>(created);
    });
}

QSharedPointer<KiAudioBitmap> KcAudioLibrary::bitmap(const QByteArray &data)
{
    // A job being stopped (the player quits) makes no picture: hashing,
    // storing and decoding a large cover would hold the quit up.
    if (QThread::currentThread()->isInterruptionRequested())
        return nullptr;
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    return lookup<KcAudioBitmap>(bitmapCache, hash, [&] {
        auto created = QSharedPointer<KcAudioBitmap>::create();
        created->setData(data);
        bitmapCache.insert(created->hash(), created);
        return QSharedPointer<KiAudioBitmap>(created);
    });
}

QSharedPointer<KiAudioBitmap> KcAudioLibrary::bitmapFromPixmap(const QPixmap &pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    buffer.close();
    return bitmap(bytes);
}

QString KcAudioLibrary::decode(const char *text, int length) const
{
    if (!text || length <= 0)
        return QString();
    return textDecoder ? textDecoder(text, length) : QString::fromUtf8(text, length);
}

QSharedPointer<KiAudioAlbum> KcAudioLibrary::albumFromRawText(QSharedPointer<KiAudioArtist> artist,
                                                              const char *text, int length)
{
    return album(artist, decode(text, length));
}

QSharedPointer<KiAudioArtist> KcAudioLibrary::artistFromRawText(const char *text, int length)
{
    return artist(decode(text, length));
}

QSharedPointer<KiAudioComposer> KcAudioLibrary::composerFromRawText(const char *text, int length)
{
    return composer(decode(text, length));
}

QSharedPointer<KiAudioGenre> KcAudioLibrary::genreFromRawText(const char *text, int length)
{
    return genre(decode(text, length));
}

void KcAudioLibrary::setTrackRawText(QSharedPointer<KiAudioTrack> track, int field, const char *text,
                                     int length)
{
    if (!track)
        return;
    switch (field) {
    case RawTextTitle:
        track->setTitle(decode(text, length));
        break;
    case RawTextComment:
        track->setComment(decode(text, length));
        break;
    case RawTextLyrics:
        track->setLyrics(decode(text, length));
        break;
    default:
        break;
    }
}

void KcAudioLibrary::onTrackHashChanged(QString oldHash, QString newHash)
{
    hashChanges.append({oldHash, newHash});
    applyHashChanges();
}

void KcAudioLibrary::applyHashChanges()
{
    // A job runs at the background class and may wait for the processor
    // while it holds the cache lock: the GUI thread does not wait with it, the
    // changes wait, in order, for a later try.
    if (!mutex.tryLock()) {
        if (!hashChangesDue) {
            hashChangesDue = true;
            QTimer::singleShot(5, this, [this] {
                hashChangesDue = false;
                applyHashChanges();
            });
        }
        return;
    }
    const auto unlock = qScopeGuard([this] { mutex.unlock(); });
    // Every entity reports here: a track cached under the old hash that
    // still has it is another object (another library's, say), not the one
    // that changed.
    for (const auto &[oldHash, newHash] : std::as_const(hashChanges)) {
        const QSharedPointer<KiAudioTrack> track = trackCache.value(oldHash);
        const auto *own = dynamic_cast<const KcAudioTrack *>(track.data());
        if (!own)
            continue;
        QMutexLocker fields(&own->fieldsMutex());
        if (own->hash() != oldHash)
            trackCache.insert(newHash, track);
    }
    hashChanges.clear();
}

bool KcAudioLibrary::saving() const
{
    return trackWriter->busy() || std::any_of(workers.cbegin(), workers.cend(), [](QThread *worker) {
               return static_cast<KcAudioLibraryWorker *>(worker)->saves() && !worker->isFinished();
           });
}

void KcAudioLibrary::cleanCaches()
{
    // A save under way writes the ids read here: the caches wait for a tick
    // without one.
    if (saving() || cleaningTimer.isActive() || !mutex.tryLock())
        return;
    {
        const auto unlock = qScopeGuard([this] { mutex.unlock(); });
        genreCache.retire();
        bitmapCache.retire();
        artistCache.retire();
        composerCache.retire();
        albumCache.retire();
        trackCache.retire();
    }
    cleanSlice();
}

void KcAudioLibrary::cleanSlice()
{
    // Entries walked in one turn.
    constexpr qsizetype sliceSize = 2000;
    if (saving())
        return; // the next tick goes on
    if (!mutex.tryLock()) {
        cleaningTimer.start(5);
        return;
    }
    bool walking = false;
    {
        const auto unlock = qScopeGuard([this] { mutex.unlock(); });
        qsizetype budget = sliceSize;
        const qsizetype dropped = genreCache.dropStored(&budget) + bitmapCache.dropStored(&budget) +
                                  artistCache.dropStored(&budget) + composerCache.dropStored(&budget) +
                                  albumCache.dropStored(&budget) +
                                  // A stored track is looked up in the database from now on: its
                                  // hash is made again when asked for instead of being held.
                                  trackCache.dropStored(&budget, [](KiAudioTrack *track) {
                                      if (auto *own = dynamic_cast<KcAudioTrack *>(track))
                                          own->releaseHash();
                                  });
        if (dropped != 0)
            ++cleanings;
        droppedInWalk += dropped;
        walking = genreCache.walking() || bitmapCache.walking() || artistCache.walking() ||
                  composerCache.walking() || albumCache.walking() || trackCache.walking();
    }
    if (walking) {
        cleaningTimer.start(0);
        return;
    }
    // A walk that let go of more than a turn's entries (a large addition's
    // hashes and the tables that held them, freed after the jobs' memory
    // was given back) gives back what it freed: an idle player's allocator
    // would keep it.
    if (droppedInWalk > sliceSize)
        KcHeap::trimAside();
    droppedInWalk = 0;
}

void KcAudioLibrary::onUpdateTimerTimeout()
{
    // The tick after the last job's worker went: what the jobs held is free
    // by now, and goes back to the system. Stores of single tracks (one per
    // track played) go through the track writer and do not call for that;
    // the connection a store left open closes at the first tick without
    // jobs or stores, with its page cache and its mapping of the file.
    const bool storing = trackWriter->busy();
    if (workers.isEmpty() && (memoryDue || (connectionsDue && !storing))) {
        if (db)
            db->releaseIdleConnections();
        if (memoryDue)
            KcHeap::trimAside();
        memoryDue = false;
        // A store under way leaves its connection for a later tick.
        connectionsDue = connectionsDue && storing;
    }
    const QList<QThread *> running = workers;
    for (QThread *worker : running) {
        if (endedWorkers.remove(worker)) {
            worker->wait();
            memoryDue = true;
            worker->deleteLater();
            workers.removeOne(worker);
        }
    }
    cleanCaches();
}

// Jobs -----------------------------------------------------------------------

bool KcAudioLibrary::isStopped(Qt::HANDLE job)
{
    // A job's reports are delivered before its worker is deleted: the
    // worker goes only after its thread's end has come in, behind them.
    return static_cast<const KcAudioLibraryWorker *>(job)->interruption.loadRelaxed() != 0;
}

Qt::HANDLE KcAudioLibrary::startJob(KcAudioLibraryWorker *worker)
{
    connect(worker, &KcAudioLibraryWorker::progress, this, &KcAudioLibrary::onProgress);
    adopt(worker);
    return worker;
}

void KcAudioLibrary::adopt(QThread *worker)
{
    workers.append(worker);
    // The end of the thread is queued behind every report the job sent.
    connect(worker, &QThread::finished, this, [this, worker] { endedWorkers.insert(worker); });
}

Qt::HANDLE KcAudioLibrary::startAddition(KcAudioLibraryWorker *worker)
{
    connect(worker, &KcAudioLibraryWorker::newTracksAvailable, this, &KcAudioLibrary::onNewTracksAvailable);
    connect(worker, &KcAudioLibraryWorker::additionFinished, this, &KcAudioLibrary::onAdditionFinished);
    connect(worker, &KcAudioLibraryWorker::filesSkipped, skipped, &KcSkippedFiles::filesSkipped);
    connect(worker, &KcAudioLibraryWorker::playlistTracksNeedToBeUpdate, this,
            &KcAudioLibrary::onPlaylistTracksNeedToBeUpdated);
    const Qt::HANDLE handle = startJob(worker);
    worker->start(QThread::InheritPriority);
    return handle;
}

Qt::HANDLE KcAudioLibrary::addFiles(const QStringList &files)
{
    return startAddition(new KcAudioLibraryWorker(files));
}

Qt::HANDLE KcAudioLibrary::addFile(const QString &file)
{
    return addFiles(QStringList{file});
}

Qt::HANDLE KcAudioLibrary::addDirs(const QStringList &dirs, bool recursive)
{
    return startAddition(new KcAudioLibraryWorker(dirs, recursive));
}

Qt::HANDLE KcAudioLibrary::updateTracksTags(const KdAudioTracks &tracks)
{
    auto *worker = new KcAudioLibraryWorker(tracks, KcAudioLibraryWorker::UpdateTagsPartial);
    connect(worker, &KcAudioLibraryWorker::updateTagsFinished, this, &KcAudioLibrary::onUpdateTagsFinished);
    const Qt::HANDLE handle = startJob(worker);
    worker->start(QThread::InheritPriority);
    return handle;
}

Qt::HANDLE KcAudioLibrary::updateTrackTags(QSharedPointer<KiAudioTrack> track)
{
    return updateTracksTags(KdAudioTracks{track});
}

void KcAudioLibrary::saveTrackInThread(QSharedPointer<KiAudioTrack> track)
{
    trackWriter->store(std::move(track), {});
    connectionsDue = true;
}

void KcAudioLibrary::saveTrackInThread(QSharedPointer<KiAudioTrack> track, std::function<void(bool)> answer)
{
    trackWriter->store(std::move(track), std::move(answer));
    connectionsDue = true;
}

void KcAudioLibrary::onNewTracksAvailable(QList<QSharedPointer<KiAudioTrack>> tracks, Qt::HANDLE threadId)
{
    if (isStopped(threadId))
        return;
    pendingTracks[threadId].append(tracks);
    Q_EMIT newTracksAvailable(tracks, threadId);
    // An addition's new tracks come stored, and no cache holds them (its
    // readers make tracks of their own): nothing looks them up by their
    // hash text, which is made again should it be asked for.
    for (const QSharedPointer<KiAudioTrack> &track : std::as_const(tracks)) {
        if (track && track->id() != 0) {
            if (auto *own = dynamic_cast<KcAudioTrack *>(track.data()))
                own->releaseHash();
        }
    }
}

void KcAudioLibrary::onAdditionFinished(Qt::HANDLE threadId)
{
    if (isStopped(threadId))
        return;
    if (!pendingTracks.contains(threadId)) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    auto *worker = new KcAudioLibraryWorker(pendingTracks.value(threadId), KcAudioLibraryWorker::Save);
    static_cast<KcAudioLibraryWorker *>(threadId)->passStoredTracks(worker);
    connect(worker, &KcAudioLibraryWorker::saveFinished, this, &KcAudioLibrary::onSaveFinished);
    connect(worker, &KcAudioLibraryWorker::saveFailed, failures, &KcSaveFailures::jobSaveFailed);
    connect(worker, &KcAudioLibraryWorker::saveRecovered, failures, &KcSaveFailures::jobSaveRecovered);
    // A save job that lost tracks ends without saveFinished (which arrives
    // before finished when it is sent): its chain ends here.
    connect(worker, &QThread::finished, this, [this, worker] {
        if (isStopped(worker) || !pendingTracks.remove(worker))
            return;
        Q_EMIT signalEndOfProcessing(worker);
    });
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT additionFinished(threadId);
    Q_EMIT saveStarted(threadId, handle);
    worker->start(QThread::InheritPriority);
    pendingTracks.insert(handle, pendingTracks.take(threadId));
}

void KcAudioLibrary::onSaveFinished(Qt::HANDLE threadId)
{
    if (isStopped(threadId))
        return;
    Q_EMIT saveFinished(threadId);
    if (!pendingTracks.contains(threadId)) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    auto *worker = new KcAudioLibraryWorker(KdAudioTracks(), KcAudioLibraryWorker::UpdateCovers);
    connect(worker, &KcAudioLibraryWorker::updateCoversFinished, this,
            &KcAudioLibrary::onUpdateCoversFinished);
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT updateStarted(threadId, handle);
    feedCoverJob(worker, pendingTracks.take(threadId), 0);
    cleanCaches();
}

void KcAudioLibrary::feedCoverJob(KcAudioLibraryWorker *worker, const KdAudioTracks &added, qsizetype from)
{
    // A copy costs a few microseconds: a slice keeps the turn short.
    constexpr qsizetype sliceSize = 2000;
    const qsizetype to = std::min(added.size(), from + sliceSize);
    if (!isStopped(worker)) {
        // Tracks whose covers were read with their tags need no second reading.
        KdAudioTracks covers;
        for (qsizetype i = from; i < to; ++i) {
            const auto own = qSharedPointerDynamicCast<KcAudioTrack>(added.at(i));
            if (!own || !own->coverRead())
                covers.append(added.at(i));
        }
        worker->addTracks(covers);
    }
    // A stopped job still starts: it ends at once, and its end lets it go.
    if (to == added.size() || isStopped(worker)) {
        worker->start(QThread::InheritPriority);
        return;
    }
    QTimer::singleShot(0, this, [this, worker, added, to] { feedCoverJob(worker, added, to); });
}

void KcAudioLibrary::onPlaylistTracksNeedToBeUpdated(QList<QSharedPointer<KiAudioTrack>> tracks,
                                                     Qt::HANDLE threadId)
{
    if (isStopped(threadId))
        return;
    if (tracks.isEmpty()) {
        Q_EMIT signalEndOfProcessing(threadId);
        return;
    }
    auto *worker = new KcAudioLibraryWorker(tracks, KcAudioLibraryWorker::UpdateTagsFull);
    connect(worker, &KcAudioLibraryWorker::updateTagsFinished, this, &KcAudioLibrary::onUpdateTagsFinished);
    const Qt::HANDLE handle = startJob(worker);
    Q_EMIT updateStarted(threadId, handle);
    worker->start(QThread::InheritPriority);
}

void KcAudioLibrary::onUpdateTagsFinished(Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT updateTagsFinished(threadId);
}

void KcAudioLibrary::onUpdateCoversFinished(Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT updateCoversFinished(threadId);
}

void KcAudioLibrary::onProgress(int totalFiles, int processedFiles, QString comment, Qt::HANDLE threadId)
{
    if (!isStopped(threadId))
        Q_EMIT progress(totalFiles, processedFiles, comment, threadId);
}

bool KcAudioLibrary::stopThread(QThread *worker)
{
    if (!worker || !workers.contains(worker))
        return false;
    // The job ends at its next step, or once the file a reader of it is
    // reading has been read: a slow or hung file keeps its thread, never the
    // caller's.
    static_cast<KcAudioLibraryWorker *>(worker)->interrupt();
    // A stopped job starts no save job: its reported tracks are dropped, so
    // that no entry outlives the worker whose address names it. Its reports
    // still queued are dropped as they arrive.
    pendingTracks.remove(worker);
    return true;
}

void KcAudioLibrary::stopAllThreads()
{
    stopAllThreads(QDeadlineTimer(QDeadlineTimer::Forever));
}

bool KcAudioLibrary::stopAllThreads(QDeadlineTimer deadline)
{
    for (QThread *worker : std::as_const(workers))
        static_cast<KcAudioLibraryWorker *>(worker)->interrupt();
    bool ended = trackWriter->finish(deadline);
    for (QThread *worker : std::as_const(workers)) {
        if (worker->wait(deadline))
            static_cast<KcAudioLibraryWorker *>(worker)->joined();
        else
            ended = false;
    }
    pendingTracks.clear();
    return ended;
}

void KcAudioLibrary::applyTrackValues(const KdAudioTracks &originals, const KdAudioTracks &copies)
{
    // A stored track keeps the user's edits: the file found again (a drive
    // plugged in) changes what describes it.
    for (qsizetype i = 0; i < originals.size(); ++i)
        KcAudioTrackValues::takeRead(copies.at(i), originals.at(i));
    storeUpdated("KcAudioLibrary::applyTrackValues", originals);
}

void KcAudioLibrary::applyCovers(const KdAudioTracks &originals, const KdAudioTracks &copies)
{
    for (qsizetype i = 0; i < originals.size(); ++i) {
        const QSharedPointer<KiAudioAlbum> album = originals.at(i)->album();
        if (album && copies.at(i)->album())
            album->setCover(copies.at(i)->album()->cover());
    }
    storeUpdated("KcAudioLibrary::applyCovers", originals, Written::Covers);
}

void KcAudioLibrary::storeUpdated(const char *operation, const KdAudioTracks &tracks, Written written)
{
    const auto save = [&] {
        const std::optional<kdb::KexDbException> failure = tryToSaveTracks(tracks, written);
        if (failure)
            failure->warn(operation);
        noteSave(!failure, failure);
        return !failure;
    };
    if (tracks.isEmpty() || save() || save())
        return;
    qWarning().noquote() << QStringLiteral(
                                "%1: %2 updated tracks were not stored after a second try, the first "
                                "of them %3")
                                .arg(QLatin1String(operation))
                                .arg(tracks.size())
                                .arg(tracks.first()->file());
    failures->lost(tracks.size(), tracks.first()->file());
}

} // namespace library::audio
