/*
 * Keeps sources under creation by shared pointer, so abortPending() reaches live objects until
 * removePending(), and attached streams by weak pointer, so find() yields null once the last owner
 * let go.
 */
#include "platform/audio/net/kcnetregistry.h"

#include "platform/audio/net/kcnetsource.h"

KcNetRegistry &KcNetRegistry::instance()
{
    static KcNetRegistry registry;
    return registry;
}

void KcNetRegistry::addPending(const std::shared_ptr<KcNetSource> &source)
{
    std::lock_guard lock(m_lock);
    m_pending.insert(source);
}

void KcNetRegistry::removePending(const std::shared_ptr<KcNetSource> &source)
{
    std::lock_guard lock(m_lock);
    m_pending.erase(source);
}

void KcNetRegistry::abortPending()
{
    std::lock_guard lock(m_lock);
    for (const auto &source : m_pending)
        source->abort();
}

void KcNetRegistry::attach(HSTREAM handle, const std::shared_ptr<KcNetSource> &source)
{
    std::lock_guard lock(m_lock);
    // Entries of freed streams are dropped only here, so the map shrinks at the next attach, not
    // at the free.
    std::erase_if(m_streams, [](const auto &entry) { return entry.second.expired(); });
    m_streams[handle] = source;
}

std::shared_ptr<KcNetSource> KcNetRegistry::find(HSTREAM handle)
{
    std::lock_guard lock(m_lock);
    const auto found = m_streams.find(handle);
    return found == m_streams.end() ? nullptr : found->second.lock();
}
