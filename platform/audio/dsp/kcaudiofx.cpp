/*
 * Creates, removes, configures and resets effects in a channel's chain by handle. Calls on an
 * existing effect go through a helper that finds the owning stream and runs a small callback on
 * the unit while the stream is locked. Results leave the callback through captured flags, so that
 * a handle that is no effect and a refused parameter block can end in different errors.
 */
#include "platform/audio/dsp/kcaudiofx.h"

#include "platform/audio/dsp/kceffectunit.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"

namespace
{
// Runs use on the effect fx under its stream's lock; false with
// BASS_ERROR_HANDLE when fx is not a live effect (also a DSP procedure's
// handle, or one on another channel when channel is given).
template <typename Use> bool withEffect(HFX fx, Use use, DWORD channel = 0)
{
    const auto stream = KcAudioSystem::instance().chainOwner(fx);
    // Channel 0 skips the ownership test, so callers that know no channel reach an effect on any
    // stream.
    if (!stream || (channel != 0 && stream->handle() != channel))
        return KcAudioError::fail(BASS_ERROR_HANDLE, false);
    // Stays false when the callback never runs as well as when the cast meets another kind of
    // unit; both end in the same error.
    bool isEffect = false;
    stream->withUnit(fx, [&](KcAudioChainUnit &unit) {
        if (auto *effect = dynamic_cast<KcEffectUnit *>(&unit)) {
            isEffect = true;
            use(*effect);
        }
    });
    return isEffect ? true : KcAudioError::fail(BASS_ERROR_HANDLE, false);
}
} // namespace

HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority)
{
    const auto stream = KcAudioSystem::instance().stream(handle);
    if (!stream)
        return 0;
    auto unit = KcEffectUnit::create(type);
    if (!unit)
        return KcAudioError::fail(BASS_ERROR_ILLTYPE, HFX(0));
    const HFX fx = KcAudioSystem::instance().newHandle();
    // The stream can still refuse the unit after the lookup succeeded; the new handle is then not
    // given out.
    if (!stream->addUnit(fx, priority, std::move(unit)))
        return KcAudioError::fail(BASS_ERROR_HANDLE, HFX(0));
    return KcAudioError::ok(fx);
}

BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx)
{
    // The empty callback serves only as a check that fx is an effect on this channel, which keeps
    // a DSP procedure's handle from being removed here.
    if (!withEffect(
            fx, [](KcEffectUnit &) {}, handle))
        return 0;
    // The lock of the check is gone by now and another thread may have removed fx, so the owner is
    // looked up again and a failed removal is reported.
    const auto stream = KcAudioSystem::instance().chainOwner(fx);
    if (!stream || !stream->removeUnit(fx))
        return KcAudioError::fail(BASS_ERROR_HANDLE, 0);
    return KcAudioError::ok(1);
}

BOOL BASS_FXSetParameters(HFX fx, const void *parameters)
{
    if (!parameters)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    // Tells a refused block apart from a bad handle, for which withEffect() has already set the
    // error.
    bool accepted = false;
    if (!withEffect(fx, [&](KcEffectUnit &effect) { accepted = effect.setParameters(parameters); }))
        return 0;
    return accepted ? KcAudioError::ok(1) : KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
}

BOOL BASS_FXGetParameters(HFX fx, void *parameters)
{
    if (!parameters)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
    bool answered = false;
    if (!withEffect(fx, [&](KcEffectUnit &effect) { answered = effect.parameters(parameters); }))
        return 0;
    return answered ? KcAudioError::ok(1) : KcAudioError::fail(BASS_ERROR_ILLPARAM, 0);
}

BOOL BASS_FXReset(DWORD handle)
{
    // The stream's lock keeps the mixer out while the effect forgets.
    if (const auto stream = KcAudioSystem::instance().stream(handle)) {
        stream->resetUnits();
        return KcAudioError::ok(1);
    }
    // The handle names no channel, so it is tried as an effect and only that unit is cleared.
    if (!withEffect(handle, [](KcEffectUnit &effect) { effect.reset(); }))
        return 0;
    return KcAudioError::ok(1);
}
