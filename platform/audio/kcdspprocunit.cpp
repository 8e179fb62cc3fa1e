/*
 * Forwards blocks to a user's procedure; until prepare() has set the channel count, the length
 * passed is 0.
 */
#include "platform/audio/kcdspprocunit.h"

KcDspProcUnit::KcDspProcUnit(HDSP handle, DWORD channel, DSPPROC *proc, void *user)
    : m_handle(handle), m_channel(channel), m_proc(proc), m_user(user)
{
}

void KcDspProcUnit::prepare(int, int channels, int)
{
    m_channels = channels;
}

void KcDspProcUnit::process(float *interleaved, int frames) noexcept
{
    // 512 stereo frames give 512 * 2 * 4 = 4096 bytes.
    m_proc(m_handle, m_channel, interleaved, DWORD(frames) * DWORD(m_channels) * sizeof(float), m_user);
}

void KcDspProcUnit::reset() {}
