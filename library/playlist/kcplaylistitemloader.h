#ifndef KCPLAYLISTITEMLOADER_H
#define KCPLAYLISTITEMLOADER_H

#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiocomposer.h"
#include "library/audio/kcaudiogenre.h"
#include "library/playlist/kcplaylistitem.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>

#include <functional>
#include <optional>

namespace kdb
{
class KcConnection;
class KcDatabase;
class KcStatement;
} // namespace kdb

namespace playlist
{

// Reads playlist items with their tracks, one statement per item, in the
// calling thread's current transaction of db. Every call gives new item
// objects; a track is the live one of its id (library::audio::KcLiveTracks)
// when there is one, else it is read and becomes it, so that every row of a
// stored track, in any playlist, holds one object. The albums, artists,
// composers and genres of the tracks are read once per loader and shared by
// the tracks it reads (an album's artist too, when it is the first of that
// artist read), which keeps a large playlist's memory in bounds. GUI thread
// (the live tracks are its).
//
// Errors (kdb::KexDbException): NotInTransaction, ObjectNotPersistent when
// the item or its track has no row, Database for SQLite errors.
class KcPlaylistItemLoader
{
public:
    explicit KcPlaylistItemLoader(kdb::KcDatabase &db);

    QSharedPointer<KcPlaylistItem> load(quint32 id);
    // Hands take every stored item of the playlist with id, read in one
    // statement, in the order the rows were written (which is position order
    // for rows this program writes; callers match them by id). A contents
    // row whose item is missing is left out (loading it by id reports it).
    // Their texts share blocks (kdb::KcTextPack). take must not use the
    // loader or the transaction's connection.
    void loadContents(quint32 playlistId, const std::function<void(QSharedPointer<KcPlaylistItem>)> &take);

private:
    // The item of the current row of select; its track columns come first.
    QSharedPointer<KcPlaylistItem> read(kdb::KcStatement &select);
    kdb::KcConnection &connection() const;

    template <class T>
    QSharedPointer<T> related(QHash<quint32, QSharedPointer<T>> &known, const std::optional<quint32> &id);

    kdb::KcDatabase &m_db;
    QHash<quint32, QSharedPointer<library::audio::KcAudioAlbum>> m_albums;
    QHash<quint32, QSharedPointer<library::audio::KcAudioArtist>> m_artists;
    QHash<quint32, QSharedPointer<library::audio::KcAudioComposer>> m_composers;
    QHash<quint32, QSharedPointer<library::audio::KcAudioGenre>> m_genres;
};

} // namespace playlist

#endif // KCPLAYLISTITEMLOADER_H
