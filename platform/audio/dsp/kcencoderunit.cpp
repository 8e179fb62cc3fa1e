#include "platform/audio/dsp/kcencoderunit.h"

KcEncoderUnit::KcEncoderUnit(std::unique_ptr<KcWaveEncoder> encoder) : m_encoder(std::move(encoder)) {}

void KcEncoderUnit::prepare(int, int, int)
{
    // The encoder was started with the channel's format.
}

void KcEncoderUnit::process(float *interleaved, int frames) noexcept
{
    m_encoder->push(interleaved, frames);
}

void KcEncoderUnit::reset()
{
    // A seek only changes what comes next; the recording goes on.
}
