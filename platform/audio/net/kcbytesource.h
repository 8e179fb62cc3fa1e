#ifndef KCBYTESOURCE_H
#define KCBYTESOURCE_H

#include <cstdint>

// Bytes of a stream that the FFmpeg decoder reads through a custom I/O
// context instead of opening a file itself: a network stream's, or a playing
// file's read on a thread of its own (KcFileSource), which can seek. The
// decoder owns the source.
//
// Threads: read() and ready() run on the thread that decodes (the creation
// thread while probing, then the mixer thread under the stream's lock);
// shutdown() may come from any thread, before the stream's lock is taken, and
// ends every wait in read().
class KcByteSource
{
public:
    virtual ~KcByteSource() = default;
    // Up to length bytes: the count (> 0), 0 at the end, -1 on failure.
    virtual int read(std::uint8_t *data, int length) = 0;
    // True when the next decode block can be read without waiting; false
    // while the source is stalled (then the stream plays nothing).
    virtual bool ready() = 0;
    // A short FFmpeg demuxer name to try first, or null to probe.
    virtual const char *formatHint() const = 0;
    virtual void shutdown() = 0;
    // A source that can seek: its size in bytes; -1 for one that cannot.
    virtual std::int64_t size() const { return -1; }
    // Moves the next read to offset from the start; false when it cannot.
    virtual bool seek(std::int64_t) { return false; }
    // Whether a read failed because the bytes stopped arriving: what the
    // decoder read so far is then no end of the stream, which stalls there.
    virtual bool failed() const { return false; }
};

#endif // KCBYTESOURCE_H
