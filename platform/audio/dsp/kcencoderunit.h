#ifndef KCENCODERUNIT_H
#define KCENCODERUNIT_H

#include "platform/audio/dsp/kcwaveencoder.h"
#include "platform/audio/kcaudiochainunit.h"

#include <memory>

// The last entry of a channel's chain while it is recorded
// (BASS_Encode_Start): hands every block to a started KcWaveEncoder. Leaving
// the chain (removal or the channel's release) destroys the unit, which
// completes and closes the file.
class KcEncoderUnit : public KcAudioChainUnit
{
public:
    explicit KcEncoderUnit(std::unique_ptr<KcWaveEncoder> encoder);

    void prepare(int rate, int channels, int maxFrames) override;
    void process(float *interleaved, int frames) noexcept override;
    void reset() override;

private:
    std::unique_ptr<KcWaveEncoder> m_encoder;
};

#endif // KCENCODERUNIT_H
