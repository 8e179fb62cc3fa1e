#ifndef KCBASSEFFECTS_H
#define KCBASSEFFECTS_H

#include "platform/audio/dsp/kcaudiofx.h"

#include <QList>
#include <QMap>

#include <optional>
#include <variant>

// The engine's five effects (KeSoundEffect bits 1, 2, 4, 8, 64): their values
// on the player's 0 .. 100 scale and switches, which outlive streams, and the
// library effects that carry them on the current stream, each at a priority
// equal to its bit. Bits 16, 32 and 128 are not supported: their values are
// refused, and a switch turned on is kept but answers false.
//
// GUI thread only, like the engine.
class KcBassEffects
{
public:
    static constexpr int Supported = 79;

    // False and nothing stored for an unsupported bit. Rebuilds an enabled
    // effect on the stream with the new value.
    bool setEffectValue(int effect, int value, HSTREAM stream);
    // The value an effect has until one is set; 0 and a debug line for an
    // unsupported bit.
    int defaultEffectValue(int effect) const;
    bool setEffectEnabled(int effect, bool enabled, HSTREAM stream);
    // Puts every enabled effect, in the order they were enabled, on a new
    // stream; false without a stream or when any of them is not supported.
    bool reapplyEffects(HSTREAM stream);

    // The driving parameter of an effect for a value, held to the library's
    // range: chorus delay v / 5 ms, distortion gain v * 6 / 10 - 60 dB, echo
    // feedback v %, flanger feedback 2v - 100 %, reverb time 30v ms.
    static float effectParameter(int effect, int value);

private:
    // The library's effect type and full parameter block (chorus and flanger
    // share a block type).
    struct Parameters {
        DWORD type;
        std::variant<BASS_DX8_CHORUS, BASS_DX8_DISTORTION, BASS_DX8_ECHO, BASS_DX8_REVERB> block;
    };

    // The block for the effect's stored value, or its default; none for an
    // unsupported bit.
    std::optional<Parameters> effectParameters(int effect) const;
    bool applyEffect(int effect, HSTREAM stream);
    int valueOf(int effect) const;

    QList<int> enabledEffects;
    QMap<int, HFX> effectHandles;
    QMap<int, int> effectValues;
};

#endif // KCBASSEFFECTS_H
