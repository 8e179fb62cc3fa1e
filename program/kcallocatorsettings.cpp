// jemalloc's settings, read when it starts.
//
// narenas: two arenas instead of four per processor. An addition's reading
// threads otherwise each keep the tracks they made in an arena of their
// own, partly used pages and all, for the life of the library.
//
// background_thread: the pages that freed memory leaves go back to the
// system on jemalloc's own threads. Otherwise whichever thread frees memory
// when a return is due makes it, the GUI thread included; each return makes
// every core that runs a thread of the player drop those pages, which on a
// busy machine holds the thread up for tens of milliseconds.
extern "C" {
extern const char *malloc_conf;
const char *malloc_conf = "narenas:2,background_thread:true";
}
