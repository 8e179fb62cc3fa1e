#include "common/kcheap.h"

// Any C library header says which C library this is (__GLIBC__).
#include <cstddef>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <malloc.h>
#endif

void KcHeap::trim()
{
#if defined(__GLIBC__)
    // jemalloc's control call, found only when the program links jemalloc;
    // arena 4096 (MALLCTL_ARENAS_ALL) stands for all of them.
    using Control = int (*)(const char *, void *, size_t *, void *, size_t);
    static const auto control = reinterpret_cast<Control>(dlsym(RTLD_DEFAULT, "mallctl"));
    if (control) {
        // The calling thread's cache of freed blocks first: the slabs they
        // hold can then be empty and go with the purge.
        control("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
        control("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    }
    malloc_trim(0);
#endif
}
