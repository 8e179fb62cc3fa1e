#ifndef KCAUDIOCOMPOSERTRAITS_H
#define KCAUDIOCOMPOSERTRAITS_H

// The composer's row in table "KcAudioComposer": a person's columns (name, by which
// the creator finds composers, photo, id; KcAudioPersonTable).

#include "library/audio/kcaudiocomposer.h"
#include "library/audio/kcaudiopersontable.h"

namespace kdb
{

template <>
struct KcTable<library::audio::KcAudioComposer> : KcAudioPersonTable<library::audio::KcAudioComposer> {
    static constexpr char name[] = "KcAudioComposer";
};

template <>
struct KcObjectTraits<library::audio::KcAudioComposer> : KcTableTraits<library::audio::KcAudioComposer> {
};

} // namespace kdb

#endif // KCAUDIOCOMPOSERTRAITS_H
