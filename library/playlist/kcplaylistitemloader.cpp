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

// The statements of an item with its track, built once from the columns of
// the two tables: the track's first, in the order the track mapping reads
// them, then the item's. A missing track row leaves the track columns NULL.
// Each text keeps its address, which keys the connection's prepared
// statement.
struct Statements {
    QByteArray item;
    QByteArray contents;
};

const Statements &statements()
{
    static const Statements texts = [] {
        const QByteArray columns = "SELECT " + TrackTraits::selectList("t") + ',' +
                                   ItemTraits::selectList(ItemTraits::Table::name) + ' ';
        const QByteArray join =
            "LEFT JOIN \"KcAudioTrack\" AS \"t\" ON \"t\".\"id\"=\"KcPlaylistItem\".\"audioTrack\" ";
        return Statements{columns + "FROM \"KcPlaylistItem\" " + join + "WHERE \"KcPlaylistItem\".\"id\"=?",
                          columns +
                              "FROM \"KcPlaylist_items\" AS \"c\" JOIN \"KcPlaylistItem\" ON "
                              "\"KcPlaylistItem\".\"id\"=\"c\".\"value\" " +
                              join + "WHERE \"c\".\"object_id\"=?"};
    }();
    return texts;
}

constexpr int trackIdColumn = TrackTraits::keyColumn;
constexpr int firstItemColumn = TrackTraits::columnCount;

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
    kdb::KcStatement &select = connection().statement(statements().item.constData());
    kdb::KcStatement::Scope scope(select);
    select.bindId(id);
    if (!select.step())
        throw kdb::KexDbException(kdb::KeDbError::ObjectNotPersistent);
    return read(select);
}

void KcPlaylistItemLoader::loadContents(quint32 playlistId,
                                        const std::function<void(QSharedPointer<KcPlaylistItem>)> &take)
{
    kdb::KcStatement &select = connection().statement(statements().contents.constData());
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
