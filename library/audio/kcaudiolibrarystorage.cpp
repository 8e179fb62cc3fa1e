// KcAudioLibrary: storing the entity graph (a track with its artist,
// composer, album, genre and pictures, each once per transaction), the save
// slots and the stores of stations.
#include "library/audio/kcaudiolibrary.h"

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "sdk/library/ketracktype.h"

#include <QMutexLocker>

using namespace sdk::library::audio;

namespace library::audio
{

// Refuses a null entity or one of another class with false, so callers can pass an optional
// picture straight in and ignore the answer. It needs a transaction already open, which it finds
// through KcTransaction::current(), and throws when there is none.
template <class Concrete, class Interface> bool KcAudioLibrary::store(const QSharedPointer<Interface> &entity)
{
    const QSharedPointer<Concrete> object = qSharedPointerDynamicCast<Concrete>(entity);
    if (!object)
        return false;
    kdb::KcTransaction *transaction = kdb::KcTransaction::current();
    if (!transaction)
        throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
    // Id 0 marks an entity without a row: it is inserted, any other id updates the row it names.
    if (object->id() == 0)
        transaction->database().persist(object);
    else
        transaction->database().update(object);
    return true;
}

// Runs step unless this Concrete object was already handled in the transaction; stored holds the
// addresses seen so far. With ten tracks sharing one album, the first call runs the step and the
// other nine return early. A null stored turns the check off, so step then runs on each call.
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

// Stores what an entity points to before the entity itself: the artist's photo, the artist, the
// cover, then the album. The album must not be null, as it is dereferenced at once.
bool KcAudioLibrary::storeAlbum(const QSharedPointer<KiAudioAlbum> &album, Stored *stored)
{
    if (const QSharedPointer<KiAudioArtist> artist = album->artist())
        storeOnce<KcAudioArtist>(artist, stored, [&] {
            store<KcAudioBitmap>(artist->photo());
            store<KcAudioArtist>(artist);
        });
    // Stays true when storeOnce skips an album this transaction has already written; only a
    // refusal by store() makes it false.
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
        // The lock covers the binding only, so the fields are read as one consistent set and are
        // free again while the database works. The binds follow the order of the placeholders,
        // with the id last for the WHERE clause.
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
    // No row changed means the row with this id is gone. Throwing leaves the caller's transaction
    // uncommitted instead of passing this off as a save.
    if (update.execute() == 0)
        throw kdb::KexDbException(kdb::KeDbError::ObjectNotPersistent);
}

} // namespace

// Has three depths: Covers writes the album side only, FileValues updates a few columns of an
// existing row, and anything else stores the whole graph. FileValues falls through to the whole
// graph when the track has no row yet. A null track or one of another class gives false.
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
        // Takes its own references under the lock, so the entities stay alive and the storing
        // below runs without holding the track's mutex.
        QMutexLocker locker(&object->fieldsMutex());
        // A station's artist is what it tells while it plays, which its row
        // does not keep (KcTable<KcAudioTrack>).
        if (object->type() != TrackTypeStream)
            artist = object->artist();
        composer = object->composer();
        album = object->album();
        genre = object->genre();
    }
    // Answers true also when the track has no album; the track's own row is not touched.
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
        // If the track has id 0 and a row with its hash has id 42, the track takes 42 and that row
        // is updated below. Without the lookup, the fall-through would insert a second row for the
        // same file.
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
    // The track's artist may be the very object its album names. With a stored set the second
    // write is skipped; without one it is an update, since the first gave the artist its id.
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
    // Only the track's own row decides the answer; refusals of the entities above are not
    // reported.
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

// All tracks go in one transaction, so a database error on one leaves none of them stored. True
// means that no such error occurred: null entries and tracks storeTrack() refuses are passed over.
bool KcAudioLibrary::saveTracks(QList<QSharedPointer<KiAudioTrack>> tracks)
{
    const std::optional<kdb::KexDbException> failure = tryToSaveTracks(tracks);
    if (failure)
        failure->warn("KcAudioLibrary::saveTracks");
    noteSave(!failure, failure);
    return !failure;
}

// A save refused without a database error counts as neither a failure nor a success.
void KcAudioLibrary::noteSave(bool saved, const std::optional<kdb::KexDbException> &failure)
{
    if (failure)
        failures->failed(*failure);
    else if (saved)
        failures->saved();
}

// Hands a database error back as a value, with nullopt for success; exceptions of other types
// still pass through.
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

// Dereferences copy unchecked, so it must not be null. The lookup by hash lets a copy without an
// id update the row its file already has.
std::optional<kdb::KexDbException>
KcAudioLibrary::tryToSaveTrackCopy(const QSharedPointer<KcAudioTrack> &copy)
{
    if (!db)
        return kdb::KexDbException(kdb::KeDbError::NotInTransaction);
    try {
        kdb::KcTransaction transaction(db);
        if (copy->id() == 0) {
            if (const quint32 id = storedTrackId(transaction.connection(), copy->storedHash())) {
                QMutexLocker locker(&copy->fieldsMutex());
                kdb::KcObjectTraits<KcAudioTrack>::id(*copy) = id;
            }
        }
        storeTrack(copy, nullptr);
        transaction.commit();
        return std::nullopt;
    } catch (const kdb::KexDbException &error) {
        // A rolled-back insert leaves no row: the next try inserts again.
        QMutexLocker locker(&copy->fieldsMutex());
        // Also drops an id found by the lookup above, which the next try finds again by hash. The
        // transaction and any earlier lock are already destroyed when this handler runs.
        kdb::KcObjectTraits<KcAudioTrack>::id(*copy) = 0;
        return error;
    }
}

bool KcAudioLibrary::saveAlbum(QSharedPointer<KiAudioAlbum> album)
{
    // The null check comes first because storeAlbum() dereferences the album.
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
    // Needs no null check, unlike the saves above: store() answers false for a null genre.
    return kdb::inTransaction(db, "KcAudioLibrary::saveGenre", [&] { return store<KcAudioGenre>(genre); });
}

bool KcAudioLibrary::saveBitmap(QSharedPointer<KiAudioBitmap> bitmap)
{
    return kdb::inTransaction(db, "KcAudioLibrary::saveBitmap", [&] { return store<KcAudioBitmap>(bitmap); });
}

// Makes a track whose file is the station's URL and stores it at once; the answer is null when the
// save fails. The type has to be set before saveTrack(), as storeTrack() goes by it to leave the
// artist out.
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

} // namespace library::audio
