#ifndef KCNETSOURCE_H
#define KCNETSOURCE_H

#include "platform/audio/kcaudio.h"
#include "platform/audio/net/kcaudionet.h"
#include "platform/audio/net/kcbytesource.h"
#include "platform/audio/net/netdownload.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One network stream's bytes for the decoder: the download, the stall gate,
// the tags and the stream's META and DOWNLOAD syncs.
//
// Threads: open() on the creation thread (it may replace the download once,
// when an http:// station sends us on to https://); read() and ready() on the
// decoding thread; the queries from any thread. m_syncLock guards the sync list and
// the shut-down flag; it is never held while a procedure runs (those run on
// the notification thread). shutdown() aborts the download, stops new
// notifications and waits for a running one.
class KcNetSource : public KcByteSource
{
public:
    // http:// goes through our own HTTP/ICY client, https:// and ftp://
    // through FFmpeg's protocols.
    KcNetSource(const std::string &url, audio::net::NetOptions options, int prebufferPercent);
    ~KcNetSource() override;

    audio::net::NetError open();
    // Starts the download thread; after a successful open().
    void start();
    // The stream handle the notifications name; set once the stream exists.
    void attach(HSTREAM handle);
    void abort() noexcept;

    int read(std::uint8_t *data, int length) override;
    bool ready() override;
    const char *formatHint() const override;
    void shutdown() override;
    // After the probe, reads wait only briefly.
    void probed() noexcept { m_probing.store(false, std::memory_order_release); }

    // Why the last read failed: Timeout, Aborted, Malformed (a probe that
    // took more than kcProbeBudget bytes besides the ring's), or None.
    audio::net::NetError readFailure() const noexcept
    {
        return m_readFailure.load(std::memory_order_acquire);
    }
    bool stalled() const noexcept { return m_stalled.load(std::memory_order_acquire); }
    // After a failed open(), on the creation thread: the status of an HTTP
    // error answer, else 0.
    int httpStatus() const;
    // Why the download ended; None while it runs.
    KcUrlFailure failure() const;
    QWORD filePosition(DWORD mode) const;
    // A copy of the tag text in the calling thread's buffer; null when absent.
    const char *tags(DWORD kind) const;
    HSYNC addSync(DWORD type, SYNCPROC *proc, void *user);

private:
    struct Sync {
        HSYNC handle;
        DWORD type;
        SYNCPROC *proc;
        void *user;
    };

    void notify(DWORD type);
    size_t decodeReserve() const;

    const std::string m_url;
    const audio::net::NetOptions m_options;
    std::mutex m_downloadLock; // guards replacing m_download against abort()
    bool m_aborted = false;
    std::unique_ptr<audio::net::NetDownload> m_download;
    const int m_prebufferPercent;
    const int m_probeWaitMs;
    std::string m_headerTags; // zero-separated lines, ended by an empty one
    std::string m_formatHint;
    std::atomic<bool> m_stalled{true};
    std::atomic<bool> m_probing{true};
    std::atomic<HSTREAM> m_handle{0};
    std::atomic<audio::net::NetError> m_readFailure{audio::net::NetError::None};
    std::mutex m_syncLock;
    std::vector<Sync> m_syncs;
    bool m_shut = false;
};

#endif // KCNETSOURCE_H
