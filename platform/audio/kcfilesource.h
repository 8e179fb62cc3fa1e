#ifndef KCFILESOURCE_H
#define KCFILESOURCE_H

#include "platform/audio/net/kcbytesource.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// A local file's bytes for the decoder of a playing stream, read on a thread
// of its own a little ahead of the decoder, so that a file whose disk or
// network share stops answering holds only that thread: a read of a share
// that went away waits in the kernel, where nothing can end it, and neither
// the stream's creation, the mixer, the player's calls nor the quit may wait
// behind it. The reader opens the file, reads at most kAhead bytes ahead of
// the decoder's position, and closes the file when it ends; it is detached,
// and what it shares with the source lives until it has returned from its
// last call, however long after the stream was freed.
//
// The decoder never waits longer than the wait it was given for a read (the
// stations' data wait while the format is learnt, kPlayingWaitMs after
// probed()): a read that is not served then fails, and failed() stays true,
// so that the stream stalls instead of ending. ready() tells, without a
// lock, whether the next block can be decoded without waiting. waitingMs()
// tells how long the reader has been inside one read of the file, which the
// player takes for a file that stopped arriving once it passes its data
// wait.
//
// Threads: open() on the creation thread; read(), seek() and ready() on the
// thread that decodes (the creation thread while probing, the mixer, or a
// caller of the library under the stream's lock); shutdown(), failed() and
// waitingMs() on any. One mutex guards the buffer and is never held across
// a call into the file system.
class KcFileSource final : public KcByteSource
{
public:
    // Bytes the reader keeps ahead of the decoder at most.
    static constexpr int kAhead = 256 * 1024;
    // Bytes ahead from which a decode block is taken to need no wait.
    static constexpr int kReadyAhead = 64 * 1024;
    // Longest wait of a read once playing.
    static constexpr int kPlayingWaitMs = 1000;

    // Opens path on a new reader thread and waits up to waitMs for it to
    // answer. Null on failure, with error BASS_ERROR_FILEOPEN (missing, not
    // a regular file, unreadable) or BASS_ERROR_TIMEOUT (the open did not
    // answer; the reader is left to end whenever it does).
    static std::shared_ptr<KcFileSource> open(const std::string &path, int waitMs, int &error);
    ~KcFileSource() override;

    KcFileSource(const KcFileSource &) = delete;
    KcFileSource &operator=(const KcFileSource &) = delete;

    int read(std::uint8_t *data, int length) override;
    bool ready() override;
    const char *formatHint() const override { return nullptr; }
    void shutdown() override;
    std::int64_t size() const override;
    bool seek(std::int64_t offset) override;
    bool failed() const override;
    // After the format was learnt: reads wait kPlayingWaitMs at most.
    void probed();
    // Every open and probe under way gives up at once, as a station's
    // creation does (BASS_Free, the player's stop or next open); any thread.
    static void abortOpens();
    // How long the reader has been inside its current read of the file; 0
    // while it is not reading.
    std::chrono::milliseconds waitingMs() const;

private:
    struct Shared;
    KcFileSource(std::shared_ptr<Shared> shared, int waitMs, std::uint64_t abortEpoch);
    static void readerLoop(const std::shared_ptr<Shared> &shared, const std::string &path);

    const std::shared_ptr<Shared> m_shared;
    int m_waitMs;
    bool m_probing = true;
    const std::uint64_t m_abortEpoch; // abortOpens() calls before the open
};

#endif // KCFILESOURCE_H
