/*
 * Runs the thread that pulls sound from the playing streams and feeds it to the output device.
 * Each pass asks the system for the playing streams, mixes blocks while the output accepts frames,
 * then ends the streams whose last frame has been played. It then sleeps until the queue wants
 * more, a wake is posted or the next stream end is due. Device frames count on from the given
 * start frame, which keeps stream positions comparable across mixers.
 */
#include "platform/audio/kcaudiomixer.h"

#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcaudiostream.h"
#include "platform/audio/kcaudiosystem.h"

#include <algorithm>
#include <chrono>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
// 441 frames; this must not exceed KcAudioStream::kMaxMixFrames, the largest block mix() takes.
constexpr int kBlockFrames = KcAudioOutput::kRate / 100;

void flushDenormals()
{
#if defined(__SSE__)
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush to zero, denormals are zero
#endif
}
} // namespace

KcAudioMixer::KcAudioMixer(KcAudioSystem &system, std::unique_ptr<KcAudioOutput> output,
                           std::int64_t startFrame)
    : m_system(system), m_output(std::move(output)), m_startFrame(startFrame), m_produced(startFrame),
      m_thread(&KcAudioMixer::run, this)
{
}

KcAudioMixer::~KcAudioMixer()
{
    stop();
}

std::int64_t KcAudioMixer::stop()
{
    // Set before the post, so that the loop sees the flag when the post wakes it.
    m_stopping = true;
    m_wake.post();
    if (m_thread.joinable())
        m_thread.join();
    return m_produced;
}

std::int64_t KcAudioMixer::consumedFrames() const
{
    return m_startFrame + m_output->consumedFrames();
}

bool KcAudioMixer::outputLost() const noexcept
{
    return m_output->lost();
}

void KcAudioMixer::run()
{
    using Clock = std::chrono::steady_clock;
    flushDenormals();
    std::vector<float> mix(std::size_t(kBlockFrames) * KcAudioOutput::kChannels);
    std::vector<std::shared_ptr<KcAudioStream>> streams;
    streams.reserve(64);
    std::int64_t &produced = m_produced;
    while (!m_stopping) {
        m_system.playingStreams(streams);
        if (streams.empty()) {
            // Until BASS_ChannelPlay: the device plays out its queue and waits.
            m_wake.waitUntil(Clock::time_point::max());
            m_output->resume();
            continue;
        }
        const bool logVolume = m_system.config().logarithmicVolume();
        const bool logPan = m_system.config().logarithmicPan();
        for (int writable = m_output->writableFrames(); writable > 0;) {
            // With 1000 frames writable, the blocks are 441, 441 and 118 frames.
            const int frames = std::min(writable, kBlockFrames);
            std::fill(mix.begin(), mix.end(), 0.0f);
            for (const auto &stream : streams)
                stream->mix(mix.data(), frames, produced, logVolume, logPan);
            m_output->write(mix.data(), frames);
            produced += frames;
            writable -= frames;
        }
        const std::int64_t consumed = consumedFrames();
        std::int64_t nextEnd = INT64_MAX;
        for (const auto &stream : streams) {
            const std::int64_t end = stream->endDeviceFrame();
            if (end < 0)
                continue;
            if (!stream->finished(consumed))
                nextEnd = std::min(nextEnd, end);
            else if (stream->flags() & BASS_STREAM_AUTOFREE)
                m_system.freeStream(stream->handle());
            else
                stream->stop();
        }
        // Drops the references before sleeping, so that this list does not keep a freed stream
        // alive during the wait.
        streams.clear();
        Clock::time_point deadline = Clock::time_point::max();
        if (nextEnd != INT64_MAX) {
            // 441 frames still to play give 10000 microseconds.
            const std::int64_t us = (nextEnd - consumed) * 1000000 / KcAudioOutput::kRate;
            deadline = Clock::now() + std::chrono::microseconds(us);
        }
        m_output->waitForRefill(m_wake, deadline);
    }
}
