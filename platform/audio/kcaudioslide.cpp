/*
 * Steps an attribute along a straight line, by the share of the remaining frames each call covers.
 */
#include "platform/audio/kcaudioslide.h"

void KcAudioSlide::set(float value)
{
    m_value = m_target = value;
    m_remaining = 0;
}

void KcAudioSlide::slide(float target, long frames)
{
    if (frames <= 0) {
        set(target);
        return;
    }
    m_target = target;
    m_remaining = frames;
}

float KcAudioSlide::advance(int frames, float &from)
{
    from = m_value;
    if (m_remaining <= 0)
        return m_value;
    if (frames >= m_remaining) {
        m_value = m_target;
        m_remaining = 0;
    } else {
        // From 1 towards 0 with 100 frames left, 25 frames give 0.75, and 25 more give 0.5.
        m_value += (m_target - m_value) * float(frames) / float(m_remaining);
        m_remaining -= frames;
    }
    return m_value;
}
