#ifndef KCAUDIOARTISTTRAITS_H
#define KCAUDIOARTISTTRAITS_H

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
