/*
 * Fills a new database with one or two playlists through the library's own persistent classes, so
 * that a playlist manager can load them like stored ones. The constructor prepares the schema
 * before store writes any rows.
 */
#include "storedplaylist.h"

#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylisttraits.h"

StoredPlaylist::StoredPlaylist(const QString &path, const QList<Track> &tracks, const QList<Track> &others)
    : db(kdb::KcDatabase::open(path))
{
    library::KcLibrarySchema::prepare(db);
    playlistId = store(QStringLiteral("Tracks"), tracks);
    // With no others, no second playlist is made and otherId stays 0.
    if (!others.isEmpty())
        otherId = store(QStringLiteral("Other"), others);
}

quint32 StoredPlaylist::store(const QString &name, const QList<Track> &tracks)
{
    auto stored = QSharedPointer<playlist::KcPlaylist>::create();
    stored->setName(name);
    stored->setType(1);
    // One transaction spans the tracks, their items and the playlist.
    kdb::KcTransaction transaction(db);
    for (const Track &values : tracks) {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setType(values.type);
        track->setFile(values.file);
        // The title is the part after the last slash: "/tmp/a.mp3" gives "a.mp3".
        track->setTitle(values.file.section(QLatin1Char('/'), -1));
        track->setExists(true);
        track->setLength(values.length);
        track->setStart(values.start);
        db->persist(track);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);
        db->persist(item);
        stored->addItem(item);
    }
    db->persist(stored);
    transaction.commit();
    return stored->id();
}
