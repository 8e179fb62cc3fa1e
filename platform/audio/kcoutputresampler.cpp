/*
 * Wraps a libswresample context, or no context at all when the stream already has the device
 * format; each method tests m_swr to tell the two cases apart. create() hands out only objects
 * that are ready to convert.
 */
#include "platform/audio/kcoutputresampler.h"

#include "platform/audio/kcaudiooutput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

std::unique_ptr<KcOutputResampler> KcOutputResampler::create(int rate, int channels)
{
    if (rate == KcAudioOutput::kRate && channels == KcAudioOutput::kChannels)
        return std::unique_ptr<KcOutputResampler>(new KcOutputResampler(rate, nullptr));
    AVChannelLayout in{};
    av_channel_layout_default(&in, channels);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext *swr = nullptr;
    const int made = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, KcAudioOutput::kRate, &in,
                                         AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (made < 0)
        return nullptr;
    // One gain per output side, with a stride of one input channel. It has to be set before
    // swr_init(), which builds the mixing from it.
    if (channels == 1) {
        const double matrix[2] = {1.0, 1.0};
        swr_set_matrix(swr, matrix, 1);
    }
    if (swr_init(swr) < 0) {
        swr_free(&swr);
        return nullptr;
    }
    return std::unique_ptr<KcOutputResampler>(new KcOutputResampler(rate, swr));
}

KcOutputResampler::KcOutputResampler(int rate, SwrContext *swr) : m_rate(rate), m_swr(swr) {}

KcOutputResampler::~KcOutputResampler()
{
    swr_free(&m_swr);
}

int KcOutputResampler::maxOutput(int inFrames) const
{
    if (!m_swr)
        return inFrames;
    // Widened to 64 bits before multiplying. 1024 frames at 48000 Hz give 940, plus the frames
    // held back and a margin of 32 that also covers the rounding down.
    return int(std::int64_t(inFrames) * KcAudioOutput::kRate / m_rate) + delayFrames() + 32;
}

int KcOutputResampler::convert(const float *in, int inFrames, float *out, int outCapacity)
{
    if (!m_swr) {
        const int count = std::min(inFrames, outCapacity);
        // Passing through holds nothing back, so a flush has nothing to write and answers 0.
        if (in)
            std::memcpy(out, in, std::size_t(count) * KcAudioOutput::kChannels * sizeof(float));
        return in ? count : 0;
    }
    auto *outData = reinterpret_cast<uint8_t *>(out);
    const auto *inData = reinterpret_cast<const uint8_t *>(in);
    // A null input with count 0 makes libswresample drain its delay line. Output that does not fit
    // in outCapacity stays buffered in the context for the next call.
    const int made = swr_convert(m_swr, &outData, outCapacity, in ? &inData : nullptr, in ? inFrames : 0);
    // An error code is negative and is reported as no frames.
    return std::max(made, 0);
}

int KcOutputResampler::delayFrames() const
{
    return m_swr ? int(swr_get_delay(m_swr, KcAudioOutput::kRate)) : 0;
}
