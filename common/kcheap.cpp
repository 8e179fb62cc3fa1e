#include "common/kcheap.h"

// Any C library header says which C library this is (__GLIBC__).
#include <cstddef>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <malloc.h>
#endif

#include <thread>

namespace
{

#if defined(__GLIBC__)
// jemalloc's control call, found only when the program links jemalloc.
using Control = int (*)(const char *, void *, size_t *, void *, size_t);
Control control()
{
    static const auto found = reinterpret_cast<Control>(dlsym(RTLD_DEFAULT, "mallctl"));
    return found;
}
#endif

// The calling thread's cache of freed blocks goes back to the arenas: the
// slabs they hold can then be empty and go with the purge.
void flushOwnCache()
{
#if defined(__GLIBC__)
    if (const Control call = control())
        call("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
#endif
}

// The free pages of every arena go back to the system; arena 4096
// (MALLCTL_ARENAS_ALL) stands for all of jemalloc's.
void giveBack()
{
#if defined(__GLIBC__)
    if (const Control call = control())
        call("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    malloc_trim(0);
#endif
}

} // namespace

void KcHeap::trim()
{
    flushOwnCache();
    giveBack();
}

void KcHeap::useOwnArena()
{
#if defined(__GLIBC__)
    const Control call = control();
    if (!call)
        return;
    unsigned arena = 0;
    size_t size = sizeof(arena);
    if (call("arenas.create", &arena, &size, nullptr, 0) == 0)
        call("thread.arena", nullptr, nullptr, &arena, sizeof(arena));
#endif
}

void KcHeap::trimAside()
{
    flushOwnCache();
    std::thread(giveBack).detach();
}
