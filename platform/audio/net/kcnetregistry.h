#ifndef KCNETREGISTRY_H
#define KCNETREGISTRY_H

#include "platform/audio/kcaudio.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

class KcNetSource;

// Which streams are network streams, and which network streams are still
// being created (so BASS_Free can abort them). Holds the sources weakly: the
// stream's decoder owns each. Any thread; one lock, never held while a
// source waits.
class KcNetRegistry
{
public:
    static KcNetRegistry &instance();

    void addPending(const std::shared_ptr<KcNetSource> &source);
    void removePending(const std::shared_ptr<KcNetSource> &source);
    void abortPending();

    void attach(HSTREAM handle, const std::shared_ptr<KcNetSource> &source);
    // The live source of a network stream, or null (file, freed, unknown).
    std::shared_ptr<KcNetSource> find(HSTREAM handle);

private:
    KcNetRegistry() = default;

    std::mutex m_lock;
    std::set<std::shared_ptr<KcNetSource>> m_pending;
    std::map<HSTREAM, std::weak_ptr<KcNetSource>> m_streams;
};

#endif // KCNETREGISTRY_H
