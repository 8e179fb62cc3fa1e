#ifndef KCHEAP_H
#define KCHEAP_H

// The process heap. After a large job has freed what it held, the allocator
// keeps the freed memory (in every thread's arena) for later use; trim()
// hands what it can back to the system, on jemalloc (the program's
// allocator) or the C library's (tests and checking builds), with the
// blocks the calling thread's cache holds (another thread's cache stays).
// Any thread; a no-op where neither has such a call.
//
// Giving a large heap back takes tens of milliseconds: trimAside() leaves
// the calling thread's cache as trim() does, and gives the memory back on a
// thread of its own, for a caller that must not wait (the GUI thread).
//
// useOwnArena() has the calling thread allocate from a jemalloc arena of its
// own: threads that share an arena take its locks, and a thread that must
// not wait (the GUI thread) would wait for a background thread preempted on
// a busy machine while it holds one. Freed blocks still go back to the arena
// they came from.
class KcHeap
{
public:
    static void trim();
    static void trimAside();
    static void useOwnArena();
};

#endif // KCHEAP_H
