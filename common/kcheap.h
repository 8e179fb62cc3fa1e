#ifndef KCHEAP_H
#define KCHEAP_H

// The process heap. After a large job has freed what it held, the allocator
// keeps the freed memory (in every thread's arena) for later use; trim()
// hands what it can back to the system, on jemalloc (the program's
// allocator) or the C library's (tests and checking builds), with the
// blocks the calling thread's cache holds (another thread's cache stays).
// Any thread; a no-op where neither has such a call.
class KcHeap
{
public:
    static void trim();
};

#endif // KCHEAP_H
