#ifndef KCAUDIOBITMAPTRAITS_H
#define KCAUDIOBITMAPTRAITS_H

// The picture's row in table "KcAudioBitmap": hash (the creator finds
// pictures by it), the hash of its small copy, its type, id. The picture's
// bytes are files of their own, named by the hashes.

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
