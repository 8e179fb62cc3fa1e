/*
 * Plays silence by arithmetic: no thread drains a queue, and the position is worked out on request
 * from the time since m_startNs, capped at m_produced. write() lets resume() move m_startNs on
 * after a dry spell before it adds frames, and waitForRefill() turns the same two values into a
 * wake-up time.
 */
#include "platform/audio/kcnulloutput.h"

#include "platform/audio/kcwakesignal.h"

#include <algorithm>

namespace
{
constexpr std::int64_t kNsPerSecond = 1000000000;

std::int64_t nowNs() noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whole frames played in ns nanoseconds, without overflow for any uptime.
std::int64_t framesIn(std::int64_t ns) noexcept
{
    // Splitting off whole seconds keeps both products small. 1.5 s gives 44100 + 22050 = 66150
    // frames.
    return ns / kNsPerSecond * KcAudioOutput::kRate + ns % kNsPerSecond * KcAudioOutput::kRate / kNsPerSecond;
}

// The first nanosecond at which frames frames have been played.
std::int64_t nsFor(std::int64_t frames) noexcept
{
    const std::int64_t rate = KcAudioOutput::kRate;
    // Rounds up so that framesIn() gives the same count back: frame 1 needs 22676 ns, while 22675
    // ns would still count as 0 frames.
    return frames / rate * kNsPerSecond + (frames % rate * kNsPerSecond + rate - 1) / rate;
}
} // namespace

KcNullOutput::KcNullOutput(int queueFrames, int refillFrames, std::unique_ptr<KcWavTap> tap)
    : m_queueFrames(queueFrames), m_refillFrames(refillFrames), m_startNs(nowNs()), m_tap(std::move(tap))
{
}

std::int64_t KcNullOutput::consumedFrames() const noexcept
{
    return std::min(framesIn(nowNs() - m_startNs.load()), m_produced.load());
}

int KcNullOutput::writableFrames() noexcept
{
    return int(std::max<std::int64_t>(0, consumedFrames() + m_queueFrames - m_produced.load()));
}

void KcNullOutput::resume() noexcept
{
    const std::int64_t now = nowNs();
    const std::int64_t produced = m_produced.load();
    // While frames are still queued the start stays put; moving it then would stretch the
    // playback.
    if (framesIn(now - m_startNs.load()) > produced)
        m_startNs.store(now - nsFor(produced));
}

void KcNullOutput::write(const float *frames, int count)
{
    // After an underrun the new frames play from now on.
    resume();
    if (m_tap)
        m_tap->write(frames, count);
    m_produced += count;
}

void KcNullOutput::waitForRefill(KcWakeSignal &wake, std::chrono::steady_clock::time_point deadline)
{
    if (m_tap)
        m_tap->flush();
    // With no more than m_refillFrames written, the time is m_startNs itself.
    const std::int64_t refillAt =
        m_startNs.load() + nsFor(std::max<std::int64_t>(0, m_produced.load() - m_refillFrames));
    const std::chrono::steady_clock::time_point due{std::chrono::nanoseconds(refillAt)};
    wake.waitUntil(std::min(deadline, due));
}
