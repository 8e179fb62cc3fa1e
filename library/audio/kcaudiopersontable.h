#ifndef KCAUDIOPERSONTABLE_H
#define KCAUDIOPERSONTABLE_H

#include "library/audio/kcaudiobitmaptraits.h"
#include "library/db/kctabletraits.h"

namespace kdb
{

// The columns of a person of the library (artist, composer): a name, found by
// it, and an optional photo. The person's KcTable adds the table name.
template <class T> struct KcAudioPersonTable {
    struct Relations {
        std::optional<quint32> photo;
    };

    static constexpr char lookup[] = "name";
    static constexpr auto key = &T::m_id;
    static constexpr std::tuple columns{
        KcColumn{"name", &T::m_name},
        KcRelationColumn{"photo", &T::m_photo, &Relations::photo},
        KcKeyColumn{},
    };
};

} // namespace kdb

#endif // KCAUDIOPERSONTABLE_H
