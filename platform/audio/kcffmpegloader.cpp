#include "platform/audio/kcffmpegloader.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

struct LibraryCloser {
    void operator()(void *library) const { dlclose(library); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// The folder of the program or shared library this code was linked into,
// after symbolic links: a plug-in linked into another folder finds the
// module beside its real file.
std::string ownFolder()
{
    Dl_info info{};
    link_map *map = nullptr;
    static const int anchor = 0;
    if (dladdr1(&anchor, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        return std::string();
    const char *name = map->l_name && *map->l_name ? map->l_name : "/proc/self/exe"; // empty: the program
    const std::unique_ptr<char, decltype(&std::free)> path(realpath(name, nullptr), &std::free);
    if (!path)
        return std::string();
    const std::string file(path.get());
    return file.substr(0, file.rfind('/'));
}

KcFfmpegModule *load()
{
    const std::string folder = ownFolder();
    std::string reason = "no " KC_FFMPEG_MODULE_FILE " beside " + folder + " or in the folder above it";
    for (const std::string &candidate :
         {folder + "/" KC_FFMPEG_MODULE_FILE, folder + "/../" KC_FFMPEG_MODULE_FILE}) {
        if (access(candidate.c_str(), F_OK) != 0)
            continue;
        Library library(dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!library) {
            const char *text = dlerror();
            reason = text ? text : candidate + " does not load";
            break;
        }
        auto *function =
            reinterpret_cast<KcFfmpegModuleFunction *>(dlsym(library.get(), KC_FFMPEG_MODULE_SYMBOL));
        KcFfmpegModule *module = function ? function(KC_FFMPEG_MODULE_VERSION) : nullptr;
        if (!module) {
            reason = candidate + " is not an FFmpeg module of this version";
            break;
        }
        // Decoders made by the module may live until static destruction:
        // the module is never unloaded.
        (void)library.release();
        return module;
    }
    std::fprintf(stderr, "KcFfmpegLoader::module: no file can be decoded: %s\n", reason.c_str());
    return nullptr;
}

} // namespace

KcFfmpegModule *KcFfmpegLoader::module()
{
    static KcFfmpegModule *const loaded = load();
    return loaded;
}
