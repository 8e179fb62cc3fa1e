#ifndef KCAUDIOFX_H
#define KCAUDIOFX_H

// Effects of our audio library: the call surface for the peaking equalizer,
// the volume effect and the five room effects (chorus, distortion, echo,
// flanger, reverb), in place of the effect calls of the proprietary library
// and its add-on. Effects share each channel's chain with the DSP procedures
// of kcaudio.h: higher priority runs first, equal priorities in the order
// added; the chain runs on the mixer thread just ahead of the output, so a
// change is heard within the mixer's queue (100 ms).
//
// Failures set the calling thread's error (BASS_ErrorGetCode):
// BASS_ERROR_HANDLE for an unknown or freed channel, an effect handle that is
// not an effect or not on the given channel; BASS_ERROR_ILLTYPE for an unknown
// effect type; BASS_ERROR_ILLPARAM for a parameter block out of range (the
// previous parameters stay). Handles are never reused.
//
// Threads: any. Parameters reach the mixer as a snapshot taken once per block;
// no call waits longer than one block.

#include "platform/audio/dsp/kcdistortioneffect.h"
#include "platform/audio/dsp/kcechoeffect.h"
#include "platform/audio/dsp/kcmodulateddelayeffect.h"
#include "platform/audio/dsp/kcpeakequalizer.h"
#include "platform/audio/dsp/kcreverbeffect.h"
#include "platform/audio/dsp/kcvolumeeffect.h"
#include "platform/audio/kcaudio.h"

// Effect types for BASS_ChannelSetFX, each with its parameter block.
constexpr DWORD BASS_FX_DX8_CHORUS = 1;       // BASS_DX8_CHORUS
constexpr DWORD BASS_FX_DX8_DISTORTION = 2;   // BASS_DX8_DISTORTION
constexpr DWORD BASS_FX_DX8_ECHO = 3;         // BASS_DX8_ECHO
constexpr DWORD BASS_FX_DX8_FLANGER = 4;      // BASS_DX8_FLANGER
constexpr DWORD BASS_FX_DX8_REVERB = 5;       // BASS_DX8_REVERB
constexpr DWORD BASS_FX_BFX_VOLUME = 0x10001; // BASS_BFX_VOLUME
constexpr DWORD BASS_FX_BFX_PEAKEQ = 0x10002; // BASS_BFX_PEAKEQ, one block per band

// The channel field of the equalizer and volume blocks: every channel.
constexpr int BASS_BFX_CHANALL = -1;

// Parameter blocks. Ranges and defaults are documented with the fields; a new
// effect starts with the defaults (the equalizer with no band, i.e. flat).
using BASS_DX8_CHORUS = KcModulatedDelaySetting;  // delay 0 .. 20 ms
using BASS_DX8_FLANGER = KcModulatedDelaySetting; // delay 0 .. 4 ms; defaults 50, 100, -50, 0.25, 1, 2, 2
using BASS_DX8_DISTORTION = KcDistortionSetting;
using BASS_DX8_ECHO = KcEchoSetting;
using BASS_DX8_REVERB = KcReverbSetting;
using BASS_BFX_VOLUME = KcVolumeSetting;
using BASS_BFX_PEAKEQ = KcPeakEqBand; // a band at or above half the stream's rate is refused

// Adds an effect with its default parameters to the channel's chain.
HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority);
// Removes an effect of this channel; no call of it runs after the return.
BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx);
// Checks and applies a parameter block of the effect's type.
BOOL BASS_FXSetParameters(HFX fx, const void *parameters);
// Fills in the effect's parameters; for BASS_FX_BFX_PEAKEQ the caller sets
// the band number and a band never set is refused (BASS_ERROR_ILLPARAM).
BOOL BASS_FXGetParameters(HFX fx, void *parameters);
// With an effect handle: clears that effect's delay lines and filter
// memories. With a channel handle: those of every entry of its chain.
BOOL BASS_FXReset(DWORD handle);

#endif // KCAUDIOFX_H
