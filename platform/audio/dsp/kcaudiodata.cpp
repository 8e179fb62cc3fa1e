/*
 * Answers spectrum and level queries on a channel's recent output. Both calls look up the stream
 * and copy a window of its history, taken at the consumed-frame position, into a buffer kept per
 * thread. The spectrum call then runs a per-thread analyzer straight into the caller's buffer,
 * while the level call reduces the window to one packed pair of peaks.
 */
#include "platform/audio/dsp/kcaudiodata.h"

#include "platform/audio/dsp/kcsounddata.h"
#include "platform/audio/dsp/kcspectrumanalyzer.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"

#include <memory>
#include <vector>

namespace
{
constexpr DWORD SizeCodeMask = 0x0F;
// Bits a request may carry; fetch() refuses one with a bit outside them. Size codes 7 to 15 pass
// this mask, so they are left to the size == 0 test.
constexpr DWORD KnownFftBits = BASS_DATA_FFT256 | SizeCodeMask | BASS_DATA_FFT_INDIVIDUAL;

// The calling thread's scratch: grows to the largest request, then stays.
std::vector<float> &scratch(size_t samples)
{
    thread_local std::vector<float> frames;
    if (frames.size() < samples)
        frames.resize(samples);
    return frames;
}
} // namespace

DWORD KcAudioSpectrumData::fetch(DWORD handle, void *buffer, DWORD request)
{
    const auto stream = KcAudioSystem::instance().stream(handle);
    if (!stream)
        return DWORD(-1);
    // Request 0x80000012 gives size code 2, the 1024-sample transform, with the per-channel flag
    // 0x10 set.
    const int sizeIndex = static_cast<int>(request & SizeCodeMask);
    const int size = KcSpectrumAnalyzer::transformSize(sizeIndex);
    if (!buffer || size == 0 || (request & ~KnownFftBits) != 0)
        return KcAudioError::fail(BASS_ERROR_ILLPARAM, DWORD(-1));
    const bool individual = request & BASS_DATA_FFT_INDIVIDUAL;
    const int channels = stream->channels();
    // The buffer may be longer than asked for and hold samples of an earlier call, so the count is
    // passed along instead of using its size.
    std::vector<float> &frames = scratch(static_cast<size_t>(size) * channels);
    stream->history(frames.data(), size, KcAudioSystem::instance().consumedFrames());
    thread_local auto analyzer = std::make_unique<KcSpectrumAnalyzer>();
    analyzer->compute(sizeIndex, frames.data(), size, channels, individual, static_cast<float *>(buffer));
    return KcAudioError::ok(
        DWORD(KcSpectrumAnalyzer::valueCount(sizeIndex, channels, individual) * sizeof(float)));
}

DWORD BASS_ChannelGetLevel(DWORD handle)
{
    const auto stream = KcAudioSystem::instance().stream(handle);
    if (!stream)
        return DWORD(-1);
    const int channels = stream->channels();
    // 20 ms of frames: 882 at 44100 Hz.
    const int count = stream->rate() / 50;
    std::vector<float> &frames = scratch(static_cast<size_t>(count) * channels);
    const int real = stream->history(frames.data(), count, KcAudioSystem::instance().consumedFrames());
    // Real frames sit at the end of the window: with count 882 and real 100, reading starts at
    // frame 782 and skips the padding.
    const float *newest = frames.data() + static_cast<size_t>(count - real) * channels;
    return KcAudioError::ok(DWORD(KcSoundData::peakLevels(newest, real, channels)));
}
