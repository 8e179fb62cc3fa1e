#include "common/kcheap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KcHeap::trim()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
