/*
 * Holds one error code per thread, starting at 0, so threads do not overwrite each other's result.
 */
#include "platform/audio/kcaudioerror.h"

namespace
{
thread_local int t_lastError = 0;
}

void KcAudioError::set(int code) noexcept
{
    t_lastError = code;
}

int KcAudioError::last() noexcept
{
    return t_lastError;
}
