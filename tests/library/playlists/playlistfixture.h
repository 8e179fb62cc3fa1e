#ifndef PLAYLISTFIXTURE_H
#define PLAYLISTFIXTURE_H

#include "library/audio/kcaudiotrack.h"
#include "library/db/kcdatabase.h"
#include "library/playlist/kcplaylistitem.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

// A fresh "database.data" with the player's schema, and helpers to store
// tracks and items in it and to read the stored playlist rows.
class PlaylistFixture
{
public:
    explicit PlaylistFixture(const QString &path);

    QSharedPointer<kdb::KcDatabase> db;

    // A stored track for file, with title (null for none).
    QSharedPointer<library::audio::KcAudioTrack> track(const QString &file, const QString &title = QString());
    // A stored item over a new stored track.
    QSharedPointer<playlist::KcPlaylistItem> item(const QString &file);
    // The item ids of playlist id in stored position order; positions may
    // have gaps, a row sharing the previous one's position reads as a 0 entry.
    QList<quint32> contents(quint32 id);
    int count(const char *sql);
    // Runs one statement in a write transaction.
    void execute(const char *sql);
    // full: the database cannot grow (every pooled connection stops at the
    // pages the file has, as on a full disk); false: it can again, once a
    // write in progress ended. Call full while no other thread holds a
    // connection, and false while no other thread reads.
    void setFull(bool full);
};

#endif // PLAYLISTFIXTURE_H
