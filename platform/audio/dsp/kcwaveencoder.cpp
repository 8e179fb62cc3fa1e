/*
 * Passes audio from the mixer thread to a WAVE file through a queue that a writer thread empties.
 * start() opens the file and launches the writer, push() fills the queue, and finish() stops the
 * writer before it closes the file, so the two never use the file at once.
 */
#include "platform/audio/dsp/kcwaveencoder.h"

#include <chrono>

namespace
{
// Four seconds of queue ride out any ordinary disk stall; the writer drains
// it four times a second (finish() wakes it at once).
constexpr int QueueSeconds = 4;
constexpr int ChunkFrames = 4096;
constexpr auto WriterPeriod = std::chrono::milliseconds(250);
} // namespace

KcWaveEncoder::~KcWaveEncoder()
{
    finish();
}

bool KcWaveEncoder::start(const std::string &path, int rate, int channels, FailureHandler onFailure)
{
    if (isActive() || !m_file.open(path, rate, channels))
        return false;
    m_onFailure = std::move(onFailure);
    m_reported = false;
    // At 48000 Hz this holds 192000 frames.
    m_queue = std::make_unique<KcCaptureQueue>(static_cast<size_t>(rate) * QueueSeconds, channels);
    m_chunk.assign(static_cast<size_t>(ChunkFrames) * channels, 0.0f);
    m_channels = channels;
    m_dropped = 0;
    m_failed = false;
    m_stopping = false;
    m_writer = std::thread(&KcWaveEncoder::writeLoop, this);
    return true;
}

void KcWaveEncoder::push(const float *interleaved, int frames) noexcept
{
    if (frames <= 0)
        return;
    const size_t taken = m_queue->push(interleaved, static_cast<size_t>(frames));
    if (taken < static_cast<size_t>(frames))
        m_dropped.fetch_add(frames - taken, std::memory_order_relaxed);
}

void KcWaveEncoder::writeLoop()
{
    for (;;) {
        // Read the flag before draining: once it is set, every push happened
        // before, so one more drain takes everything.
        bool stopping;
        {
            std::lock_guard lock(m_mutex);
            stopping = m_stopping;
        }
        // After a failed write the loop keeps emptying the queue, and m_failed limits the report
        // to the first failure.
        while (const size_t frames = m_queue->pop(m_chunk.data(), ChunkFrames))
            if (!m_file.write(m_chunk.data(), static_cast<int>(frames)) && !m_failed.exchange(true))
                reportFailure();
        if (stopping)
            return;
        // finish() may have set the flag and notified during the drain. Without this second look
        // that wake-up would be lost and the writer would sleep out its period.
        std::unique_lock lock(m_mutex);
        if (!m_stopping)
            m_wake.wait_for(lock, WriterPeriod);
    }
}

bool KcWaveEncoder::finish()
{
    if (!isActive())
        return true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_writer.join();
    const bool closed = m_file.finish();
    if (!closed)
        reportFailure();
    m_queue.reset();
    return closed && !m_failed && m_dropped == 0;
}

// For a failed write the handler runs on the writer thread, so it must not call finish(), which
// joins that thread.
void KcWaveEncoder::reportFailure()
{
    if (m_onFailure && !m_reported.exchange(true))
        m_onFailure(m_file.error());
}
