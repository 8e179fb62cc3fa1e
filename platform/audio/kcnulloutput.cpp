#include "platform/audio/kcnulloutput.h"

#include <algorithm>

KcNullOutput::KcNullOutput(int bufferFrames, std::unique_ptr<KcWavTap> tap)
    : m_start(std::chrono::steady_clock::now()), m_bufferFrames(bufferFrames), m_tap(std::move(tap))
{
}

std::int64_t KcNullOutput::consumedFrames() const noexcept
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    const std::int64_t clock = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kRate / 1000000;
    // The clock never runs ahead of what was written: a late mixer delays the
    // device rather than skipping audio.
    return std::min(clock, m_produced.load());
}

int KcNullOutput::writableFrames() noexcept
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    const std::int64_t clock = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kRate / 1000000;
    return int(std::max<std::int64_t>(0, clock + m_bufferFrames - m_produced.load()));
}

void KcNullOutput::write(const float *frames, int count)
{
    if (m_tap)
        m_tap->write(frames, count);
    m_produced += count;
}
