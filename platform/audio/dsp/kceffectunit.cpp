/*
 * Adapts the effect classes to the one interface the channel's chain calls. create() picks a
 * wrapper by effect type; the wrapper owns the effect and gives the base a reference to it, so
 * prepare(), process() and reset() are shared while the parameter calls stay specific to the
 * effect. The caller's untyped block is cast without a check, so it must be the structure that
 * belongs to the type given to create().
 */
#include "platform/audio/dsp/kceffectunit.h"

#include "platform/audio/dsp/kcaudiofx.h"

#include <cmath>

namespace
{
// One effect class with its parameter block; Set and Get pick the calls.
template <typename Effect, typename Block> class Typed : public KcEffectUnit
{
public:
    // The base is constructed before m_effect, so the base constructor may only keep the reference
    // and must not call the unit.
    template <typename... Args>
    explicit Typed(Args &&...args) : KcEffectUnit(m_effect), m_effect(std::forward<Args>(args)...)
    {
    }

    bool setParameters(const void *block) override
    {
        return m_effect.setParameters(*static_cast<const Block *>(block));
    }

    bool parameters(void *block) const override
    {
        *static_cast<Block *>(block) = m_effect.parameters();
        return true;
    }

private:
    Effect m_effect;
};

class Equalizer : public KcEffectUnit
{
public:
    Equalizer() : KcEffectUnit(m_equalizer) {}

    bool setParameters(const void *block) override
    {
        return m_equalizer.setBand(*static_cast<const KcPeakEqBand *>(block));
    }

    // The block is input as well as output: its band field selects the band, and on success the
    // whole block is overwritten.
    bool parameters(void *block) const override
    {
        return m_equalizer.band(*static_cast<KcPeakEqBand *>(block));
    }

private:
    KcPeakEqualizer m_equalizer;
};
} // namespace

KcEffectUnit::KcEffectUnit(KcDspUnit &unit) : m_unit(unit) {}

std::unique_ptr<KcEffectUnit> KcEffectUnit::create(DWORD type)
{
    using Kind = KcModulatedDelayEffect::Kind;
    switch (type) {
    case BASS_FX_DX8_CHORUS:
        return std::make_unique<Typed<KcModulatedDelayEffect, BASS_DX8_CHORUS>>(Kind::Chorus);
    case BASS_FX_DX8_DISTORTION:
        return std::make_unique<Typed<KcDistortionEffect, BASS_DX8_DISTORTION>>();
    case BASS_FX_DX8_ECHO:
        return std::make_unique<Typed<KcEchoEffect, BASS_DX8_ECHO>>();
    case BASS_FX_DX8_FLANGER:
        return std::make_unique<Typed<KcModulatedDelayEffect, BASS_DX8_FLANGER>>(Kind::Flanger);
    case BASS_FX_DX8_REVERB:
        return std::make_unique<Typed<KcReverbEffect, BASS_DX8_REVERB>>();
    case BASS_FX_BFX_VOLUME:
        return std::make_unique<Typed<KcVolumeEffect, BASS_BFX_VOLUME>>();
    case BASS_FX_BFX_PEAKEQ:
        return std::make_unique<Equalizer>();
    default:
        return nullptr;
    }
}

void KcEffectUnit::prepare(int rate, int channels, int maxFrames)
{
    m_channels = channels;
    m_unit.prepare(rate, channels, maxFrames);
}

void KcEffectUnit::process(float *interleaved, int frames) noexcept
{
    m_unit.process(interleaved, frames);
    // 512 stereo frames make 1024 samples to check; before prepare() m_channels is 0 and nothing
    // is checked.
    const size_t samples = static_cast<size_t>(frames) * m_channels;
    for (size_t i = 0; i < samples; ++i)
        if (!std::isfinite(interleaved[i]))
            interleaved[i] = 0.0f;
}

void KcEffectUnit::reset()
{
    m_unit.reset();
}
