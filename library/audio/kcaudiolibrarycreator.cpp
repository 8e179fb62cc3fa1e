// KcAudioLibrary: the track creator of the providers: finding or creating
// tracks, albums, artists, composers, genres and pictures through the
// caches and the database, the look-ups of an addition's readers, and the
// decoding of raw tag text.
#include "library/audio/kcaudiolibrary.h"

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kcaudiotrackvalues.h"
#include "library/audio/kclookupmemo.h"
#include "library/kctaglimits.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/library/ketracktype.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QMutexLocker>
#include <QThread>

using namespace sdk::library::audio;

namespace library::audio
{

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
        const QString location = KcStreamAddress::isAddress(file) ? file : QDir::toNativeSeparators(file);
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
        // The addition's writer commits meanwhile, after which this
        // connection would read its pages again anyway: each reader's
        // connection would otherwise keep a full page cache to the end.
        transaction.connection().releaseCache();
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
    const QString location = KcStreamAddress::isAddress(file) ? file : QDir::toNativeSeparators(file);
    const auto created = [&] {
        auto fresh = QSharedPointer<KcAudioTrack>::create();
        fresh->setFile(location);
        if (KcStreamAddress::isAddress(location))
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

QSharedPointer<KiAudioAlbum> KcAudioLibrary::album(QSharedPointer<KiAudioArtist> artist, const QString &whole)
{
    // Cut before the look-up: the key is made of what the album keeps.
    const QString title = KcTagLimits::shortText(whole);
    return lookup<KcAudioAlbum>(albumCache, KcAudioAlbum::makeHash(artist, title), [&] {
        auto created = QSharedPointer<KcAudioAlbum>::create();
        created->setTitle(title);
        created->setArtist(artist);
        albumCache.insert(created->hash(), created);
        return QSharedPointer<KiAudioAlbum>(created);
    });
}

QSharedPointer<KiAudioArtist> KcAudioLibrary::artist(const QString &whole)
{
    const QString name = KcTagLimits::shortText(whole);
    return lookup<KcAudioArtist>(artistCache, name, [&] {
        auto created = QSharedPointer<KcAudioArtist>::create();
        created->setName(name);
        artistCache.insert(name, created);
        return QSharedPointer<KiAudioArtist>(created);
    });
}

QSharedPointer<KiAudioComposer> KcAudioLibrary::composer(const QString &whole)
{
    const QString name = KcTagLimits::shortText(whole);
    return lookup<KcAudioComposer>(composerCache, name, [&] {
        auto created = QSharedPointer<KcAudioComposer>::create();
        created->setName(name);
        composerCache.insert(name, created);
        return QSharedPointer<KiAudioComposer>(created);
    });
}

QSharedPointer<KiAudioGenre> KcAudioLibrary::genre(const QString &whole)
{
    const QString name = KcTagLimits::shortText(whole);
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

QString KcAudioLibrary::decode(const char *text, int length, qsizetype limit) const
{
    if (!text || length <= 0)
        return QString();
    // Only what the text may keep is decoded (and voted on).
    length = KcTagLimits::rawBytes(length, limit);
    return KcTagLimits::cut(textDecoder ? textDecoder(text, length) : QString::fromUtf8(text, length), limit);
}

QSharedPointer<KiAudioAlbum> KcAudioLibrary::albumFromRawText(QSharedPointer<KiAudioArtist> artist,
                                                              const char *text, int length)
{
    return album(artist, decode(text, length, KcTagLimits::ShortText));
}

QSharedPointer<KiAudioArtist> KcAudioLibrary::artistFromRawText(const char *text, int length)
{
    return artist(decode(text, length, KcTagLimits::ShortText));
}

QSharedPointer<KiAudioComposer> KcAudioLibrary::composerFromRawText(const char *text, int length)
{
    return composer(decode(text, length, KcTagLimits::ShortText));
}

QSharedPointer<KiAudioGenre> KcAudioLibrary::genreFromRawText(const char *text, int length)
{
    return genre(decode(text, length, KcTagLimits::ShortText));
}

void KcAudioLibrary::setTrackRawText(QSharedPointer<KiAudioTrack> track, int field, const char *text,
                                     int length)
{
    if (!track)
        return;
    switch (field) {
    case RawTextTitle:
        track->setTitle(decode(text, length, KcTagLimits::ShortText));
        break;
    case RawTextComment:
        track->setComment(decode(text, length, KcTagLimits::LongText));
        break;
    case RawTextLyrics:
        track->setLyrics(decode(text, length, KcTagLimits::LongText));
        break;
    default:
        break;
    }
}

} // namespace library::audio
