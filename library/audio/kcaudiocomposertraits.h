#ifndef KCAUDIOCOMPOSERTRAITS_H
#define KCAUDIOCOMPOSERTRAITS_H

#include "library/audio/kcaudiobitmaptraits.h"
#include "library/audio/kcaudiocomposer.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioComposer> {
    using Object = library::audio::KcAudioComposer;
    struct Relations {
        std::optional<quint32> photo;
    };

    static constexpr char name[] = "KcAudioComposer";
    static constexpr char lookup[] = "name";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"name", &Object::m_name},
        KcRelationColumn{"photo", &Object::m_photo, &Relations::photo},
        KcKeyColumn{},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioComposer> : KcTableTraits<library::audio::KcAudioComposer> {
};

} // namespace kdb

#endif // KCAUDIOCOMPOSERTRAITS_H
