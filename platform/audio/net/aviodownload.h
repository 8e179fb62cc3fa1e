#ifndef AVIODOWNLOAD_H
#define AVIODOWNLOAD_H

#include "platform/audio/kcffmpegmodule.h"
#include "platform/audio/net/netdownload.h"

#include <chrono>
#include <memory>
#include <string>

namespace audio::net
{

// The download of an https:// or ftp:// stream through FFmpeg's own
// protocols (the FFmpeg module's URL reader, loaded by the first connect),
// which also take the ICY metadata out of the body. A connect fails with
// NetError::Open when the module cannot be loaded. Less exact
// than IcyDownload: the status line is a plain "HTTP/1.1 200 OK" and only the
// "icy-" headers are known (as "name:value"). An https server whose
// certificate does not verify (against the system's certificate store, or
// the PEM file the environment variable KC_AUDIO_CA_FILE names) for the
// station's host name fails the connect. The connection time-out bounds
// the connect, the read time-out (when set) each read; an abort interrupts
// both. Threads as NetDownload.
class AvioDownload : public NetDownload
{
public:
    explicit AvioDownload(NetOptions options);
    ~AvioDownload() override;

protected:
    NetError connect(const std::string &url) override;
    NetError transfer() override;
    void disconnect() override;

private:
    static int interrupted(void *opaque);
    std::string proxyOption() const;

    std::unique_ptr<KcFfmpegUrlReader> m_io;
    std::chrono::steady_clock::time_point m_connectDeadline;
    std::atomic<bool> m_connecting{false};
    std::atomic<bool> m_timedOut{false};
};

} // namespace audio::net

#endif // AVIODOWNLOAD_H
