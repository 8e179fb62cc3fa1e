#ifndef KCAUDIOBITMAPTRAITS_H
#define KCAUDIOBITMAPTRAITS_H

#include "library/audio/kcaudiobitmap.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

template <> struct KcTable<library::audio::KcAudioBitmap> {
    using Object = library::audio::KcAudioBitmap;
    struct Relations {
    };

    static constexpr char name[] = "KcAudioBitmap";
    static constexpr char lookup[] = "hash";
    static constexpr auto key = &Object::m_id;
    static constexpr std::tuple columns{
        KcColumn{"hash", &Object::m_hash},
        KcColumn{"smallHash", &Object::m_smallHash},
        KcColumn{"type", &Object::m_type},
        KcKeyColumn{},
    };
};

template <>
struct KcObjectTraits<library::audio::KcAudioBitmap> : KcTableTraits<library::audio::KcAudioBitmap> {
};

} // namespace kdb

#endif // KCAUDIOBITMAPTRAITS_H
