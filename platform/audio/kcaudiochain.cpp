/*
 * Runs a block of samples in place through a sorted list of units, each unit taking what the one
 * before it left. While a block runs, m_running defers structural changes: add parks entries in
 * m_added and remove just sets a flag, and process settles both after the last unit. Lookups
 * therefore search both lists and pass over flagged entries.
 */
#include "platform/audio/kcaudiochain.h"

#include <algorithm>

KcAudioChain::KcAudioChain(int rate, int channels, int maxFrames)
    : m_rate(rate), m_channels(channels), m_maxFrames(maxFrames)
{
}

void KcAudioChain::insert(Entry entry)
{
    // Stops at the first strictly lower priority, so an equal one stays ahead: 3 put into 5, 3, 1
    // lands between 3 and 1.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.priority < entry.priority; });
    m_entries.insert(at, std::move(entry));
}

void KcAudioChain::add(DWORD handle, int priority, std::unique_ptr<KcAudioChainUnit> unit)
{
    unit->prepare(m_rate, m_channels, m_maxFrames);
    Entry entry{handle, priority, std::move(unit), false};
    // Inserting now could shift or reallocate the vector that process is walking.
    if (m_running)
        m_added.push_back(std::move(entry));
    else
        insert(std::move(entry));
}

bool KcAudioChain::remove(DWORD handle)
{
    for (auto *list : {&m_entries, &m_added}) {
        const auto it = std::find_if(list->begin(), list->end(),
                                     [&](const Entry &e) { return e.handle == handle && !e.removed; });
        if (it == list->end())
            continue;
        // The entry may belong to the unit that is executing, so its destruction waits until
        // process has left the loop.
        if (m_running)
            it->removed = true;
        else
            list->erase(it);
        return true;
    }
    return false;
}

KcAudioChainUnit *KcAudioChain::find(DWORD handle) const
{
    for (const auto *list : {&m_entries, &m_added}) {
        for (const Entry &e : *list) {
            if (e.handle == handle && !e.removed)
                return e.unit.get();
        }
    }
    return nullptr;
}

std::vector<DWORD> KcAudioChain::handles() const
{
    std::vector<DWORD> result;
    for (const auto *list : {&m_entries, &m_added}) {
        for (const Entry &e : *list) {
            if (!e.removed)
                result.push_back(e.handle);
        }
    }
    return result;
}

void KcAudioChain::process(float *interleaved, int frames) noexcept
{
    m_running = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].removed)
            m_entries[i].unit->process(interleaved, frames);
    }
    m_running = false;
    if (m_added.empty() &&
        std::none_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.removed; }))
        return;
    // Rare: a procedure changed the chain while it ran.
    std::erase_if(m_entries, [](const Entry &e) { return e.removed; });
    // Walking in order of addition keeps equal priorities in that order.
    for (Entry &entry : m_added) {
        if (!entry.removed)
            insert(std::move(entry));
    }
    m_added.clear();
}

void KcAudioChain::reset()
{
    for (Entry &entry : m_entries)
        entry.unit->reset();
}
