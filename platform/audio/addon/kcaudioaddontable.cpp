/*
 * Keeps add-on libraries loaded and hands out handles for them. load() has KcElfSharedObject check
 * the file's bytes, then opens the library, asks its info function and enters it in the map, where
 * info() and free() look it up. Each successful load holds one dlopen reference and each free
 * gives one back, so the count in the table and the loader's own stay equal.
 */
#include "platform/audio/addon/kcaudioaddontable.h"

#include "platform/audio/addon/kcelfsharedobject.h"

#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiosystem.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

KcAudioAddonTable &KcAudioAddonTable::instance()
{
    static KcAudioAddonTable table;
    return table;
}

HPLUGIN KcAudioAddonTable::load(const std::string &path)
{
    struct stat status {
    };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(path.c_str(), R_OK) != 0)
        return KcAudioError::fail(BASS_ERROR_FILEOPEN, HPLUGIN(0));
    // Nothing of a library runs, and nothing of it is mapped, before its
    // bytes show a whole add-on.
    const KcElfSharedObject object = KcElfSharedObject::fromFile(path);
    if (!object.isComplete() || !object.exports(KC_AUDIO_ADDON_INFO_SYMBOL))
        return KcAudioError::fail(BASS_ERROR_FILEFORM, HPLUGIN(0));

    // Taken after the file check, so reading a large file does not hold up other threads.
    std::lock_guard lock(m_lock);
    void *library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return KcAudioError::fail(BASS_ERROR_FILEFORM, HPLUGIN(0));
    // dlopen answers the same pointer for a library that is already open, so this also finds one
    // loaded through another path, such as a symbolic link.
    for (auto &[handle, addon] : m_addons) {
        if (addon.library == library) {
            ++addon.references; // this call's dlopen reference, given back by a free
            return KcAudioError::ok(handle);
        }
    }
    auto *function = reinterpret_cast<KcAudioAddonInfoFunction *>(dlsym(library, KC_AUDIO_ADDON_INFO_SYMBOL));
    const KcAudioAddonInfo *addonInfo = function ? function() : nullptr;
    if (!addonInfo || (addonInfo->info.formatc > 0 && !addonInfo->info.formats)) {
        // A refused library gets no handle, so its reference has to be given back here; no later
        // free could do it.
        dlclose(library);
        return KcAudioError::fail(BASS_ERROR_FILEFORM, HPLUGIN(0));
    }
    if (addonInfo->api != KC_AUDIO_ADDON_API) {
        dlclose(library);
        return KcAudioError::fail(BASS_ERROR_VERSION, HPLUGIN(0));
    }
    const HPLUGIN handle = KcAudioSystem::instance().newHandle();
    m_addons.emplace(handle, Addon{library, &addonInfo->info, 1});
    return KcAudioError::ok(handle);
}

const BASS_PLUGININFO *KcAudioAddonTable::info(HPLUGIN handle) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_addons.find(handle);
    if (found == m_addons.end())
        return KcAudioError::fail(BASS_ERROR_HANDLE, static_cast<const BASS_PLUGININFO *>(nullptr));
    return KcAudioError::ok(found->second.info);
}

bool KcAudioAddonTable::free(HPLUGIN handle)
{
    std::lock_guard lock(m_lock);
    const auto found = m_addons.find(handle);
    if (found == m_addons.end())
        return KcAudioError::fail(BASS_ERROR_HANDLE, false);
    // Runs for every free, not just the last: after two loads the first free leaves one reference
    // and the entry, the second unloads the library and erases it.
    dlclose(found->second.library);
    if (--found->second.references == 0)
        m_addons.erase(found);
    return KcAudioError::ok(true);
}
