#ifndef KCAUDIOARTISTTRAITS_H
#define KCAUDIOARTISTTRAITS_H

#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiobitmaptraits.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioArtist> {
    using Object = library::audio::KcAudioArtist;
    struct Relations {
        std::optional<quint32> photo;
    };

    static constexpr char name[] = "KcAudioArtist";
    static constexpr char lookup[] = "name";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"name", &Object::m_name},
        KcRelationColumn{"photo", &Object::m_photo, &Relations::photo},
        KcKeyColumn{},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioArtist> : KcTableTraits<library::audio::KcAudioArtist> {
};

} // namespace kdb

#endif // KCAUDIOARTISTTRAITS_H
