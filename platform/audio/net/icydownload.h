#ifndef ICYDOWNLOAD_H
#define ICYDOWNLOAD_H

#include "platform/audio/net/icyconnector.h"
#include "platform/audio/net/netdownload.h"

namespace audio::net
{

// The download of an http:// station over our own HTTP/ICY client: the
// answer's lines stay exactly as received, the body is split into audio and
// metadata at "icy-metaint". The read time-out (when set) ends a download
// that receives nothing for that long. Threads as NetDownload.
class IcyDownload : public NetDownload
{
public:
    explicit IcyDownload(NetOptions options);
    ~IcyDownload() override;

    // After a failed open: the https:// or ftp:// address the station sent
    // us on to, or empty.
    const std::string &handOver() const noexcept { return m_response.handOver; }

protected:
    NetError connect(const std::string &url) override;
    NetError transfer() override;
    void disconnect() override;

private:
    class Splitter;

    IcyResponse m_response;
};

} // namespace audio::net

#endif // ICYDOWNLOAD_H
