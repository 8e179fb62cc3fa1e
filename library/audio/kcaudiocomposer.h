#ifndef KCAUDIOCOMPOSER_H
#define KCAUDIOCOMPOSER_H

#include "library/audio/kcaudioperson.h"
#include "sdk/library/audio/kiaudiocomposer.h"

namespace library::audio
{

// A composer of the library with an optional photo.
class KcAudioComposer : public KcAudioPerson<sdk::library::audio::KiAudioComposer>
{
};

} // namespace library::audio

#endif // KCAUDIOCOMPOSER_H
