#include "platform/audio/kcfilesource.h"

#include "platform/audio/net/kcaudionet.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// One read of the file asks for at most this much.
constexpr int kChunk = 64 * 1024;
// An open or a probe looks for abortOpens() this often.
constexpr auto kAbortLook = std::chrono::milliseconds(50);

std::atomic<std::uint64_t> abortEpoch{0};

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}
} // namespace

struct KcFileSource::Shared {
    std::mutex mutex;
    std::condition_variable changed; // the reader and the decoder wait on it

    // Under the mutex.
    bool answered = false; // the open has answered
    int openError = BASS_OK;
    std::int64_t size = -1;
    bool shut = false;
    bool readError = false;       // a read of the file failed: the stream ends there
    bool endSeen = false;         // a read at the end of the buffer found the file's end
    std::int64_t position = 0;    // the decoder's next byte
    std::int64_t bufferStart = 0; // the file offset of buffer[0]; <= position
    std::size_t held = 0;         // bytes in buffer; bufferStart + held >= position
    std::uint64_t epoch = 0;      // counts the seeks that emptied the buffer
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(std::size_t(KcFileSource::kAhead));

    // Published under the mutex for readers without it.
    std::atomic<std::int64_t> ahead{0};
    std::atomic<bool> untilEnd{false}; // every byte up to the end is held
    std::atomic<bool> ended{false};    // a read error: the decoder may read on to its failure
    std::atomic<bool> failed{false};   // a decoder's read was not served in time
    std::atomic<std::int64_t> failedAt{0};
    std::atomic<std::int64_t> readingSince{0}; // steady clock, ns; 0 while not reading

    // Needs the mutex.
    void publish()
    {
        ahead.store(bufferStart + std::int64_t(held) - position, std::memory_order_release);
        untilEnd.store(endSeen, std::memory_order_release);
        ended.store(readError, std::memory_order_release);
    }
    // Needs the mutex: the reader may read more, a whole chunk at a time.
    bool wantsRead() const
    {
        return !readError && !endSeen && bufferStart + std::int64_t(held) - position <= kAhead - kChunk;
    }
};

std::shared_ptr<KcFileSource> KcFileSource::open(const std::string &path, int waitMs, int &error)
{
    auto shared = std::make_shared<Shared>();
    try {
        std::thread(&KcFileSource::readerLoop, shared, path).detach();
    } catch (const std::system_error &) {
        error = BASS_ERROR_MEM;
        return nullptr;
    }
    const std::uint64_t epoch = abortEpoch.load(std::memory_order_acquire);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 1));
    std::unique_lock lock(shared->mutex);
    while (!shared->answered && Clock::now() < deadline &&
           abortEpoch.load(std::memory_order_acquire) == epoch)
        shared->changed.wait_until(lock, std::min(deadline, Clock::now() + kAbortLook));
    if (!shared->answered) {
        // The reader closes the file, should its open ever answer.
        shared->shut = true;
        error = BASS_ERROR_TIMEOUT;
        return nullptr;
    }
    if (shared->openError != BASS_OK) {
        error = shared->openError;
        return nullptr;
    }
    error = BASS_OK;
    return std::shared_ptr<KcFileSource>(new KcFileSource(std::move(shared), waitMs, epoch));
}

KcFileSource::KcFileSource(std::shared_ptr<Shared> shared, int waitMs, std::uint64_t epoch)
    : m_shared(std::move(shared)), m_waitMs(std::max(waitMs, 1)), m_abortEpoch(epoch)
{
}

KcFileSource::~KcFileSource()
{
    shutdown();
}

void KcFileSource::readerLoop(const std::shared_ptr<Shared> &shared, const std::string &path)
{
    Shared &s = *shared;
    s.readingSince.store(nowNs(), std::memory_order_release);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {
    };
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    s.readingSince.store(0, std::memory_order_release);
    {
        std::lock_guard lock(s.mutex);
        s.answered = true;
        s.openError = fd >= 0 ? BASS_OK : BASS_ERROR_FILEOPEN;
        s.size = fd >= 0 ? std::int64_t(info.st_size) : -1;
        s.changed.notify_all();
        if (fd < 0 || s.shut) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
    }
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kChunk));
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.shut || s.wantsRead(); });
        if (s.shut)
            break;
        // What the decoder has taken makes room.
        const std::size_t taken = std::size_t(s.position - s.bufferStart);
        if (taken > 0) {
            std::memmove(s.buffer.data(), s.buffer.data() + taken, s.held - taken);
            s.bufferStart = s.position;
            s.held -= taken;
        }
        const std::int64_t offset = s.bufferStart + std::int64_t(s.held);
        const std::size_t want = std::min(chunk.size(), s.buffer.size() - s.held);
        const std::uint64_t epoch = s.epoch;
        s.readingSince.store(nowNs(), std::memory_order_release);
        lock.unlock();
        ssize_t got;
        do
            got = ::pread(fd, chunk.data(), want, off_t(offset));
        while (got < 0 && errno == EINTR);
        lock.lock();
        s.readingSince.store(0, std::memory_order_release);
        if (s.shut)
            break;
        if (epoch != s.epoch)
            continue; // the decoder moved meanwhile
        if (got > 0) {
            std::memcpy(s.buffer.data() + s.held, chunk.data(), std::size_t(got));
            s.held += std::size_t(got);
        } else if (got == 0) {
            s.endSeen = true;
        } else {
            s.readError = true;
        }
        s.publish();
        s.changed.notify_all();
    }
    lock.unlock();
    ::close(fd);
}

int KcFileSource::read(std::uint8_t *data, int length)
{
    Shared &s = *m_shared;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_waitMs);
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (s.shut || s.failed.load(std::memory_order_relaxed))
            return -1;
        const std::int64_t available = s.bufferStart + std::int64_t(s.held) - s.position;
        if (available > 0) {
            const std::size_t take = std::size_t(std::min<std::int64_t>(available, std::max(length, 0)));
            std::memcpy(data, s.buffer.data() + (s.position - s.bufferStart), take);
            s.position += std::int64_t(take);
            s.publish();
            s.changed.notify_all();
            return int(take);
        }
        if (s.endSeen)
            return 0;
        if (s.readError)
            return -1;
        const bool aborted = m_probing && abortEpoch.load(std::memory_order_acquire) != m_abortEpoch;
        if (!aborted)
            s.changed.wait_until(lock, m_probing ? std::min(deadline, Clock::now() + kAbortLook) : deadline);
        if ((aborted || Clock::now() >= deadline) && s.bufferStart + std::int64_t(s.held) == s.position &&
            !s.endSeen && !s.readError && !s.shut) {
            // The file stopped arriving: the stream stalls here for good.
            s.failedAt.store(nowNs(), std::memory_order_release);
            s.failed.store(true, std::memory_order_release);
            return -1;
        }
    }
}

bool KcFileSource::seek(std::int64_t offset)
{
    Shared &s = *m_shared;
    std::lock_guard lock(s.mutex);
    if (offset < 0 || s.shut)
        return false;
    if (offset >= s.bufferStart && offset <= s.bufferStart + std::int64_t(s.held)) {
        s.position = offset;
    } else {
        s.position = s.bufferStart = offset;
        s.held = 0;
        s.endSeen = false;
        ++s.epoch;
    }
    s.publish();
    s.changed.notify_all();
    return true;
}

std::int64_t KcFileSource::size() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->size;
}

bool KcFileSource::ready()
{
    const Shared &s = *m_shared;
    if (s.failed.load(std::memory_order_acquire))
        return false;
    return s.ahead.load(std::memory_order_acquire) >= kReadyAhead ||
           s.untilEnd.load(std::memory_order_acquire) || s.ended.load(std::memory_order_acquire);
}

bool KcFileSource::failed() const
{
    return m_shared->failed.load(std::memory_order_acquire);
}

void KcFileSource::probed()
{
    m_waitMs = kPlayingWaitMs;
    m_probing = false;
}

void KcFileSource::abortOpens()
{
    abortEpoch.fetch_add(1, std::memory_order_acq_rel);
}

std::chrono::milliseconds KcFileSource::waitingMs() const
{
    const Shared &s = *m_shared;
    std::int64_t since = s.readingSince.load(std::memory_order_acquire);
    if (since == 0 && s.failed.load(std::memory_order_acquire))
        since = s.failedAt.load(std::memory_order_acquire) - std::int64_t(kPlayingWaitMs) * 1000000;
    if (since == 0)
        return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(nowNs() - since));
}

void KcFileSource::shutdown()
{
    Shared &s = *m_shared;
    std::lock_guard lock(s.mutex);
    s.shut = true;
    s.changed.notify_all();
}
