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
constexpr int kBlockFrames = KcAudioOutput::kRate / 100;

void flushDenormals()
{
#if defined(__SSE__)
    _mm_setcsr(_mm_getcsr() | 0x8040); // flush to zero, denormals are zero
#endif
}
} // namespace

KcAudioMixer::KcAudioMixer(KcAudioSystem &system, std::unique_ptr<KcAudioOutput> output, int bufferMs)
    : m_system(system), m_output(std::move(output)), m_period(std::clamp(bufferMs / 2, 5, 50)),
      m_thread(&KcAudioMixer::run, this)
{
}

KcAudioMixer::~KcAudioMixer()
{
    {
        std::lock_guard lock(m_waitLock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::int64_t KcAudioMixer::consumedFrames() const
{
    return m_output->consumedFrames();
}

void KcAudioMixer::run()
{
    flushDenormals();
    std::vector<float> mix(std::size_t(kBlockFrames) * KcAudioOutput::kChannels);
    std::vector<std::shared_ptr<KcAudioStream>> streams;
    streams.reserve(64);
    std::int64_t produced = 0;
    std::unique_lock waitLock(m_waitLock);
    while (!m_stopping) {
        waitLock.unlock();
        const bool logVolume = m_system.config().logarithmicVolume();
        const bool logPan = m_system.config().logarithmicPan();
        for (int writable = m_output->writableFrames(); writable > 0;) {
            const int frames = std::min(writable, kBlockFrames);
            std::fill(mix.begin(), mix.end(), 0.0f);
            m_system.playingStreams(streams);
            for (const auto &stream : streams)
                stream->mix(mix.data(), frames, produced, logVolume, logPan);
            m_output->write(mix.data(), frames);
            produced += frames;
            writable -= frames;
        }
        const std::int64_t consumed = m_output->consumedFrames();
        m_system.playingStreams(streams);
        for (const auto &stream : streams) {
            if (!stream->finished(consumed))
                continue;
            if (stream->flags() & BASS_STREAM_AUTOFREE)
                m_system.freeStream(stream->handle());
            else
                stream->stop();
        }
        streams.clear();
        waitLock.lock();
        m_wake.wait_for(waitLock, m_period, [this] { return m_stopping; });
    }
}
