#ifndef STOREDPLAYLIST_H
#define STOREDPLAYLIST_H

#include "library/db/kcdatabase.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// A new "database.data" with the player's schema holding an audio playlist
// "Tracks" whose items are the given tracks, and, when others are given, a
// second one "Other" of those, for a playlist manager to load.
class StoredPlaylist
{
public:
    struct Track {
        QString file;
        int length = 200; // seconds
        int start = 0;    // milliseconds
        int type = 1;     // 3: a stream
    };

    StoredPlaylist(const QString &path, const QList<Track> &tracks, const QList<Track> &others = {});

    QSharedPointer<kdb::KcDatabase> db;
    quint32 playlistId = 0;
    quint32 otherId = 0;

private:
    quint32 store(const QString &name, const QList<Track> &tracks);
};

#endif // STOREDPLAYLIST_H
