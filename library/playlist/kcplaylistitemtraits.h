#ifndef KCPLAYLISTITEMTRAITS_H
#define KCPLAYLISTITEMTRAITS_H

#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kctabletraits.h"
#include "library/playlist/kcplaylistitem.h"

#include <QList>
#include <QSharedPointer>

namespace kdb
{

// Table "KcPlaylistItem": enabled, queue, id, audioTrack (the track's id,
// NULL for none). Saving an item never saves its track.
template <> struct KcTable<playlist::KcPlaylistItem> {
    using Object = playlist::KcPlaylistItem;
    struct Relations {
        std::optional<quint32> track;
    };

    static constexpr char name[] = "KcPlaylistItem";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"enabled", &Object::m_enabled},
        KcColumn{"queue", &Object::m_queue},
        KcKeyColumn{},
        KcRelationColumn{"audioTrack", &Object::m_track, &Relations::track},
    };
};

// Loading an item writes only its own track; relaying the track's signal is
// the caller's business (setEntity).
template <> struct KcObjectTraits<playlist::KcPlaylistItem> : KcTableTraits<playlist::KcPlaylistItem> {
    static void setTrack(Object &object, const QSharedPointer<library::audio::KcAudioTrack> &track)
    {
        object.m_track = track;
    }
    // The condition "id IN (...)" over ids.
    static KcQuery idIn(const QList<quint32> &ids) { return KcQuery::idIn(Table::name, ids); }
};

} // namespace kdb

#endif // KCPLAYLISTITEMTRAITS_H
