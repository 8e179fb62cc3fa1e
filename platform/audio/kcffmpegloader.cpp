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

// The folder of the loaded sdk library, empty when none is loaded: a
// plug-in copied out of the program's folder reaches the program's shared
// libraries through its link to the sdk library, and the module sits beside
// it. Asked of the loader rather than left to dlopen's search, which a
// sanitizer's interposed dlopen makes with its own search path, not ours.
std::string sdkFolder()
{
    std::string folder;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const std::string name(info->dlpi_name ? info->dlpi_name : "");
            const std::string::size_type slash = name.rfind('/');
            if (slash == std::string::npos ||
                name.compare(slash + 1, std::string::npos, "libkestrella_sdk.so") != 0)
                return 0;
            *static_cast<std::string *>(data) = name.substr(0, slash);
            return 1;
        },
        &folder);
    return folder;
}

// The module in file, or null with the reason.
KcFfmpegModule *open(const std::string &file, std::string &reason)
{
    Library library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        const char *text = dlerror();
        reason = text ? text : file + " does not load";
        return nullptr;
    }
    auto *function =
        reinterpret_cast<KcFfmpegModuleFunction *>(dlsym(library.get(), KC_FFMPEG_MODULE_SYMBOL));
    KcFfmpegModule *module = function ? function(KC_FFMPEG_MODULE_VERSION) : nullptr;
    if (!module) {
        reason = file + " is not an FFmpeg module of this version";
        return nullptr;
    }
    // Decoders made by the module may live until static destruction: the
    // module is never unloaded.
    (void)library.release();
    return module;
}

KcFfmpegModule *load()
{
    const std::string folder = ownFolder();
    std::string reason;
    for (const std::string &candidate :
         {folder + "/" KC_FFMPEG_MODULE_FILE, folder + "/../" KC_FFMPEG_MODULE_FILE,
          sdkFolder() + "/" KC_FFMPEG_MODULE_FILE}) {
        if (access(candidate.c_str(), F_OK) == 0) {
            KcFfmpegModule *module = open(candidate, reason);
            if (!module)
                std::fprintf(stderr, "KcFfmpegLoader::module: no file can be decoded: %s\n", reason.c_str());
            return module;
        }
    }
    // Last, the library search path of the program.
    KcFfmpegModule *module = open(KC_FFMPEG_MODULE_FILE, reason);
    if (!module)
        std::fprintf(stderr, "KcFfmpegLoader::module: no file can be decoded: none beside %s: %s\n",
                     folder.c_str(), reason.c_str());
    return module;
}

} // namespace

KcFfmpegModule *KcFfmpegLoader::module()
{
    static KcFfmpegModule *const loaded = load();
    return loaded;
}
