#ifndef KCPLAYLISTITEMTRAITS_H
#define KCPLAYLISTITEMTRAITS_H

#include "library/db/kcdatabase.h"
#include "library/playlist/kcplaylistitem.h"

#include <QList>
#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcPlaylistItem": enabled, queue, id, audioTrack (the track's id,
// NULL for none). Saving an item never saves its track.
template <> struct KcObjectTraits<playlist::KcPlaylistItem> {
    using Object = playlist::KcPlaylistItem;
    struct Relations {
        std::optional<quint32> track;
    };

    static const char table[];
    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char eraseQuerySql[];

    static quint32 &id(Object &object) { return object.m_id; }
    static QSharedPointer<Object> create() { return QSharedPointer<Object>::create(); }
    static void bind(KcStatement &statement, const Object &object, KeBindMode mode);
    static Relations read(const KcStatement &statement, Object &object)
    {
        return readAt(statement, object, 0);
    }
    // Reads the four columns starting at column first.
    static Relations readAt(const KcStatement &statement, Object &object, int first);
    // Only the loaded item's own track is written; relaying its signal is the
    // caller's business (setEntity).
    static void loadRelations(KcDatabase &db, Object &object, const Relations &relations);
    static void setTrack(Object &object, const QSharedPointer<library::audio::KcAudioTrack> &track)
    {
        object.m_track = track;
    }
    // The condition "id IN (...)" over ids.
    static KcQuery idIn(const QList<quint32> &ids);
};

} // namespace kdb

#endif // KCPLAYLISTITEMTRAITS_H
