/*
 * Beside the phase, each opening tracks readiness in m_counted and an owed first hearing in
 * m_unheard: open() clears both, ready() sets them, resume() collects the debt, and fail() reads
 * m_counted.
 */
#include "core/kcplaybackstate.h"

#include <utility>

void KcPlaybackState::open(const Item &item, bool skipping)
{
    if (!skipping) {
        m_tried.clear();
        m_failures = 0;
    }
    m_tried.insert(item);
    m_brokeOff = false;
    m_phase = Phase::Opening;
    m_item = item;
    // Without this, reopening the same item would not count as a new play.
    m_counted.reset();
    m_unheard = false;
}

bool KcPlaybackState::ready(bool paused)
{
    m_phase = paused ? Phase::Paused : Phase::Playing;
    if (!m_item)
        return false;
    // A repeated ready() within one opening skips this, so the item counts once.
    if (m_counted != m_item) {
        m_counted = m_item;
        m_unheard = true;
    }
    return !paused && std::exchange(m_unheard, false);
}

bool KcPlaybackState::resume()
{
    m_phase = Phase::Playing;
    return std::exchange(m_unheard, false);
}

void KcPlaybackState::pause()
{
    // A pause while opening changes nothing; ready() then picks the phase.
    if (m_phase == Phase::Playing)
        m_phase = Phase::Paused;
}

void KcPlaybackState::stop()
{
    m_phase = Phase::Stopped;
    m_item.reset();
    m_counted.reset();
    m_unheard = false;
}

bool KcPlaybackState::end()
{
    if (m_phase != Phase::Playing)
        return false;
    m_phase = Phase::Ending;
    return true;
}

KcPlaybackState::Item KcPlaybackState::fail()
{
    switch (m_phase) {
    case Phase::Opening:
    case Phase::Playing:
    case Phase::Ending:
        m_phase = Phase::Failed;
        // Two null pointers compare equal, so m_item is tested first.
        m_brokeOff = m_item && m_counted == m_item;
        if (!m_brokeOff)
            ++m_failures;
        return m_item;
    default:
        return {};
    }
}

void KcPlaybackState::awaitAddition()
{
    m_phase = Phase::Awaiting;
}
