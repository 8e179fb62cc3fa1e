#ifndef KCAUDIOARTISTTRAITS_H
#define KCAUDIOARTISTTRAITS_H

// The artist's row in table "KcAudioArtist": a person's columns (name, by which
// the creator finds artists, photo, id; KcAudioPersonTable).

#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudiopersontable.h"

namespace kdb
{

template <>
struct KcTable<library::audio::KcAudioArtist> : KcAudioPersonTable<library::audio::KcAudioArtist> {
    static constexpr char name[] = "KcAudioArtist";
};

template <>
struct KcObjectTraits<library::audio::KcAudioArtist> : KcTableTraits<library::audio::KcAudioArtist> {
};

} // namespace kdb

#endif // KCAUDIOARTISTTRAITS_H
