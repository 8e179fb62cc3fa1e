#include "library/playlist/kcplaylistitemloader.h"

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kclivetracks.h"
#include "library/db/kctextpack.h"
#include "library/playlist/kcplaylistitemtraits.h"

namespace playlist
{

namespace
{

using TrackTraits = kdb::KcObjectTraits<library::audio::KcAudioTrack>;
using ItemTraits = kdb::KcObjectTraits<KcPlaylistItem>;

// The track's columns first, in the order the track mapping reads them, then
// the item's; a missing track row leaves the track columns NULL.
#define KC_ITEM_WITH_TRACK_COLUMNS                                                                           \
    "SELECT \"t\".\"hash\",\"t\".\"type\",\"t\".\"title\",\"t\".\"originalTitle\",\"t\".\"file\","           \
    "\"t\".\"exists\",\"t\".\"year\",\"t\".\"length\",\"t\".\"start\",\"t\".\"rating\",\"t\".\"fileSize\","  \
    "\"t\".\"fileExtension\",\"t\".\"playsCount\",\"t\".\"lastPlays\",\"t\".\"id\",\"t\".\"station\","       \
    "\"t\".\"album\",\"t\".\"artist\",\"t\".\"composer\",\"t\".\"genre\",\"t\".\"comment\","                 \
    "\"t\".\"trackNumber\",\"t\".\"bitRate\",\"t\".\"sampleRate\",\"t\".\"channels\",\"t\".\"diskNumber\","  \
    "\"t\".\"lyrics\",\"KcPlaylistItem\".\"enabled\",\"KcPlaylistItem\".\"queue\",\"KcPlaylistItem\"."       \
    "\"id\","                                                                                                \
    "\"KcPlaylistItem\".\"audioTrack\" "
#define KC_TRACK_JOIN "LEFT JOIN \"KcAudioTrack\" AS \"t\" ON \"t\".\"id\"=\"KcPlaylistItem\".\"audioTrack\" "

const char selectItemWithTrack[] =
    KC_ITEM_WITH_TRACK_COLUMNS "FROM \"KcPlaylistItem\" " KC_TRACK_JOIN "WHERE \"KcPlaylistItem\".\"id\"=?";
const char selectContentsWithTracks[] = KC_ITEM_WITH_TRACK_COLUMNS
    "FROM \"KcPlaylist_items\" AS \"c\" JOIN \"KcPlaylistItem\" ON "
    "\"KcPlaylistItem\".\"id\"=\"c\".\"value\" " KC_TRACK_JOIN "WHERE \"c\".\"object_id\"=?";

#undef KC_TRACK_JOIN
#undef KC_ITEM_WITH_TRACK_COLUMNS

const int trackIdColumn = 14;
const int firstItemColumn = 27;

} // namespace

KcPlaylistItemLoader::KcPlaylistItemLoader(kdb::KcDatabase &db) : m_db(db) {}

kdb::KcConnection &KcPlaylistItemLoader::connection() const
{
    kdb::KcTransaction *transaction = kdb::KcTransaction::current();
    if (!transaction || &transaction->database() != &m_db)
        throw kdb::KexDbException(kdb::KeDbError::NotInTransaction);
    return transaction->connection();
}

QSharedPointer<KcPlaylistItem> KcPlaylistItemLoader::load(quint32 id)
{
    kdb::KcStatement &select = connection().statement(selectItemWithTrack);
    kdb::KcStatement::Scope scope(select);
    select.bindId(id);
    if (!select.step())
        throw kdb::KexDbException(kdb::KeDbError::ObjectNotPersistent);
    return read(select);
}

void KcPlaylistItemLoader::loadContents(quint32 playlistId,
                                        const std::function<void(QSharedPointer<KcPlaylistItem>)> &take)
{
    kdb::KcStatement &select = connection().statement(selectContentsWithTracks);
    kdb::KcStatement::Scope scope(select);
    select.bindId(playlistId);
    // The playlist's texts are kept together, for as long as it is.
    kdb::KcTextPack pack;
    while (select.step())
        take(read(select));
}

QSharedPointer<KcPlaylistItem> KcPlaylistItemLoader::read(kdb::KcStatement &select)
{
    const QSharedPointer<KcPlaylistItem> item = ItemTraits::create();
    const ItemTraits::Relations itemRelations = ItemTraits::read(select, *item, firstItemColumn);
    if (!itemRelations.track)
        return item;
    if (select.isNull(trackIdColumn))
        throw kdb::KexDbException(kdb::KeDbError::ObjectNotPersistent);
    // A track some row shows already is that row's object, whose values are
    // newer than the stored ones or the same; a track read becomes it.
    ItemTraits::setTrack(*item, library::audio::KcLiveTracks::instance().take(select.id(trackIdColumn), [&] {
        const QSharedPointer<library::audio::KcAudioTrack> track = TrackTraits::create();
        const TrackTraits::Relations relations = TrackTraits::read(select, *track);
        // The album first: its artist may be the one the track names.
        const QSharedPointer<library::audio::KcAudioAlbum> album = related(m_albums, relations.album);
        track->setRelations(album, related(m_artists, relations.artist),
                            related(m_composers, relations.composer), related(m_genres, relations.genre));
        return track;
    }));
    return item;
}

template <class T>
QSharedPointer<T> KcPlaylistItemLoader::related(QHash<quint32, QSharedPointer<T>> &known,
                                                const std::optional<quint32> &id)
{
    if (!id)
        return {};
    QSharedPointer<T> &object = known[*id];
    if (object)
        return object;
    object = m_db.load<T>(*id);
    if constexpr (std::is_same_v<T, library::audio::KcAudioAlbum>) {
        // The album's artist, read with it, serves the tracks that name the
        // same artist instead of a second copy.
        const auto artist = qSharedPointerDynamicCast<library::audio::KcAudioArtist>(object->artist());
        if (artist && artist->id() != 0 && !m_artists.contains(artist->id()))
            m_artists.insert(artist->id(), artist);
    }
    return object;
}

} // namespace playlist
