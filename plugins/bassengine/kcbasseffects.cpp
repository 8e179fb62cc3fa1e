/*
 * Keeps the values and switches of the effects and mirrors them onto a stream. Setting a value or
 * switching an effect on goes through applyEffect(), which builds a full parameter block from the
 * stored value and replaces the effect's old handle. Values and switches stay when there is no
 * stream; after a stream change, reapplyEffects() must be called to put the enabled effects on the
 * new one, because the stored handles are valid only for the stream they were made on.
 */
#include "plugins/bassengine/kcbasseffects.h"

#include "platform/audio/dsp/kcaudiofx.h"
#include "plugins/bassengine/kcbassenginelog.h"

#include <algorithm>

namespace
{
// Accepts exactly one supported bit. Supported is 1 + 2 + 4 + 8 + 64, so 16 fails the mask test; 3
// passes it but fails the last test, as 3 & 2 is not 0.
bool isSupported(int effect)
{
    return effect > 0 && (effect & KcBassEffects::Supported) == effect && (effect & (effect - 1)) == 0;
}
} // namespace

int KcBassEffects::defaultEffectValue(int effect) const
{
    switch (effect) {
    case 1:
        return 80;
    case 2:
        return 70;
    case 4:
        return 50;
    case 8:
        return 25;
    case 64:
        return 33;
    default:
        qCWarning(lcBassEngine) << "KcBassSoundEngine::defaultEffectValue: unsupported effect type" << effect;
        return 0;
    }
}

float KcBassEffects::effectParameter(int effect, int value)
{
    // The player's scale is not clamped, and its ends give parameters the
    // library refuses (flanger feedback -100, reverb time 0), which would
    // leave the effect on its defaults: hold them to the library's range.
    switch (effect) {
    case 1:
        // Integer division, so the delay moves in whole steps: 80 to 84 all give 16.
        return std::clamp(static_cast<float>(value / 5), 0.0f, 20.0f);
    case 2:
        // The default of 70 gives 42 - 60 = -18 dB.
        return std::clamp(static_cast<float>(value * 6 / 10.0 - 60), -60.0f, 0.0f);
    case 4:
        return std::clamp(static_cast<float>(value), 0.0f, 100.0f);
    case 8:
        return std::clamp(static_cast<float>(2 * value - 100), -99.0f, 99.0f);
    case 64:
        return std::clamp(static_cast<float>(30 * value), 0.001f, 3000.0f);
    default:
        return 0.0f;
    }
}

int KcBassEffects::valueOf(int effect) const
{
    // Tests for presence, so that a stored 0 is not mistaken for an unset value.
    return effectValues.contains(effect) ? effectValues.value(effect) : defaultEffectValue(effect);
}

std::optional<KcBassEffects::Parameters> KcBassEffects::effectParameters(int effect) const
{
    if (!isSupported(effect))
        return std::nullopt;
    const float parameter = effectParameter(effect, valueOf(effect));
    switch (effect) {
    case 1:
        return Parameters{BASS_FX_DX8_CHORUS, BASS_DX8_CHORUS{50, 10, 25, 1.1f, 1, parameter, 3}};
    case 2:
        return Parameters{BASS_FX_DX8_DISTORTION, BASS_DX8_DISTORTION{parameter, 15, 2400, 2400, 8000}};
    case 4:
        return Parameters{BASS_FX_DX8_ECHO, BASS_DX8_ECHO{50, parameter, 500, 500, 0}};
    case 8:
        return Parameters{BASS_FX_DX8_FLANGER, BASS_DX8_FLANGER{50, 100, parameter, 0.25f, 1, 2, 2}};
    default:
        // Only bit 64 can get here, since isSupported() has refused everything not handled above.
        return Parameters{BASS_FX_DX8_REVERB, BASS_DX8_REVERB{0, 0, parameter, 0.001f}};
    }
}

bool KcBassEffects::applyEffect(int effect, HSTREAM stream)
{
    const std::optional<Parameters> parameters = effectParameters(effect);
    if (!stream || !parameters)
        return false;
    // The old effect goes first; otherwise every change of value would add one more copy to the
    // stream.
    if (effectHandles.contains(effect))
        BASS_ChannelRemoveFX(stream, effectHandles.take(effect));
    const HFX fx = BASS_ChannelSetFX(stream, parameters->type, effect);
    // Passes the address of the block actually held, not of the variant around it, as the library
    // expects the plain structure that matches the effect type.
    std::visit([fx](const auto &block) { BASS_FXSetParameters(fx, &block); }, parameters->block);
    effectHandles.insert(effect, fx);
    return true;
}

bool KcBassEffects::setEffectValue(int effect, int value, HSTREAM stream)
{
    if (!isSupported(effect))
        return false;
    // Stored before the effect is rebuilt, because applyEffect() reads the value back from here.
    // It stays stored even if the rebuild returns false for lack of a stream.
    effectValues.insert(effect, value);
    return enabledEffects.contains(effect) ? applyEffect(effect, stream) : true;
}

bool KcBassEffects::setEffectEnabled(int effect, bool enabled, HSTREAM stream)
{
    if (enabledEffects.contains(effect) == enabled)
        return true;
    if (enabled) {
        // Listed before it is applied, so an effect enabled without a stream answers false now but
        // is put on by the next reapplyEffects().
        enabledEffects << effect;
        return applyEffect(effect, stream);
    }
    enabledEffects.removeAll(effect);
    if (effectHandles.contains(effect)) {
        const HFX fx = effectHandles.take(effect);
        if (stream)
            BASS_ChannelRemoveFX(stream, fx);
    }
    return true;
}

bool KcBassEffects::reapplyEffects(HSTREAM stream)
{
    if (!stream)
        return false;
    // The handles belonged to an earlier stream; the library refuses them on
    // this one.
    for (const HFX fx : std::as_const(effectHandles))
        BASS_ChannelRemoveFX(stream, fx);
    effectHandles.clear();
    bool all = true;
    // The call stands before the &&, so one refused effect does not keep the later ones from being
    // applied.
    for (const int effect : std::as_const(enabledEffects))
        all = applyEffect(effect, stream) && all;
    return all;
}
