#ifndef KCAUDIOGENRETRAITS_H
#define KCAUDIOGENRETRAITS_H

// The genre's row in table "KcAudioGenre": name (the creator finds genres by
// it), id.

#include "library/audio/kcaudiogenre.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioGenre> {
    using Object = library::audio::KcAudioGenre;
    struct Relations {
    };

    static constexpr char name[] = "KcAudioGenre";
    static constexpr char lookup[] = "name";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"name", &Object::m_name},
        KcKeyColumn{},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioGenre> : KcTableTraits<library::audio::KcAudioGenre> {
};

} // namespace kdb

#endif // KCAUDIOGENRETRAITS_H
