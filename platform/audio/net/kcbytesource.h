#ifndef KCBYTESOURCE_H
#define KCBYTESOURCE_H

#include <cstdint>

// Bytes of a stream that are not a local file, read by the FFmpeg decoder
// through a custom I/O context. The decoder owns the source.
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
};

#endif // KCBYTESOURCE_H
