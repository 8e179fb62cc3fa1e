#ifndef KCAUDIOADDONTABLE_H
#define KCAUDIOADDONTABLE_H

#include "platform/audio/addon/kcaudioaddon.h"

#include <map>
#include <mutex>
#include <string>

// The loaded add-ons: handle -> dlopen handle and the add-on's info. A
// library loaded again answers the same handle and counts one more load; it
// stays loaded until every load was freed. Any
// thread; one lock guards the table, and dlopen/dlclose run under it, so a
// load and a free of the same library never interleave. Errors are set here.
class KcAudioAddonTable
{
public:
    static KcAudioAddonTable &instance();

    HPLUGIN load(const std::string &path);
    const BASS_PLUGININFO *info(HPLUGIN handle) const;
    bool free(HPLUGIN handle);

private:
    struct Addon {
        void *library;
        const BASS_PLUGININFO *info;
        int references; // loads not yet freed
    };

    KcAudioAddonTable() = default;

    mutable std::mutex m_lock;
    std::map<HPLUGIN, Addon> m_addons;
};

#endif // KCAUDIOADDONTABLE_H
