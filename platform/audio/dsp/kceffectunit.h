#ifndef KCEFFECTUNIT_H
#define KCEFFECTUNIT_H

#include "platform/audio/dsp/kcdspunit.h"
#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudiochainunit.h"

#include <memory>

// A chain entry holding one effect (BASS_ChannelSetFX). It passes the chain's
// calls to the effect's DSP unit, replaces any non-finite sample the effect
// gives with silence, and reads and writes the effect's parameter block.
// Parameter calls come from API threads under the owning stream's lock.
class KcEffectUnit : public KcAudioChainUnit
{
public:
    // A unit for one of the BASS_FX_* types of kcaudiofx.h; null for any
    // other type.
    static std::unique_ptr<KcEffectUnit> create(DWORD type);

    // False (previous parameters kept) for a block out of range.
    virtual bool setParameters(const void *block) = 0;
    // False when there is nothing to answer (an equalizer band never set).
    virtual bool parameters(void *block) const = 0;

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() override;

protected:
    explicit KcEffectUnit(KcDspUnit &unit);

private:
    KcDspUnit &m_unit;
    int m_channels = 0;
};

#endif // KCEFFECTUNIT_H
