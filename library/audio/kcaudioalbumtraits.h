#ifndef KCAUDIOALBUMTRAITS_H
#define KCAUDIOALBUMTRAITS_H

// The album's row in table "KcAudioAlbum": hash (the creator finds albums by
// it), title, artist and cover (the ids of their rows, NULL for none), id.
// The cover is bound through the album's accessor, which takes its lock;
// loading an album (KcDatabase::load) loads its artist and cover.

#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioAlbum> {
    using Object = library::audio::KcAudioAlbum;
    struct Relations {
        std::optional<quint32> artist;
        std::optional<quint32> cover;
    };
    // The cover is saved through its accessor, which takes its lock.
    struct CoverColumn : KcRelationColumn<Object, library::audio::KcAudioBitmap, Relations> {
        void bind(KcStatement &statement, const Object &album) const
        {
            statement.bindRelation(album.cover());
        }
    };

    static constexpr char name[] = "KcAudioAlbum";
    static constexpr char lookup[] = "hash";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"hash", &Object::m_hash},
        KcColumn{"title", &Object::m_title},
        KcRelationColumn{"artist", &Object::m_artist, &Relations::artist},
        CoverColumn{{"cover", &Object::m_cover, &Relations::cover}},
        KcKeyColumn{},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioAlbum> : KcTableTraits<library::audio::KcAudioAlbum> {
};

} // namespace kdb

#endif // KCAUDIOALBUMTRAITS_H
