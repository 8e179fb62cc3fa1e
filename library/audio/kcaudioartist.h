#ifndef KCAUDIOARTIST_H
#define KCAUDIOARTIST_H

#include "library/audio/kcaudioperson.h"
#include "sdk/library/audio/kiaudioartist.h"

namespace library::audio
{

// A performing artist of the library with an optional photo. Renaming never rehashes the
// albums made with the former name.
class KcAudioArtist : public KcAudioPerson<sdk::library::audio::KiAudioArtist>
{
};

} // namespace library::audio

#endif // KCAUDIOARTIST_H
