#ifndef ICYCONNECTOR_H
#define ICYCONNECTOR_H

// Opens an http:// station: connects (directly or through an HTTP proxy with
// Basic credentials), asks for ICY metadata, reads the answer's head and
// follows up to maxHops redirects and playlist entries. Blocks the calling
// thread, at most the connection time-out per hop; the NetAbort ends it at
// once. Every byte from the server is bounded (head lines, playlist body,
// metadata interval).

#include "platform/audio/net/httpresponsehead.h"
#include "platform/audio/net/httpsocket.h"
#include "platform/audio/net/netabort.h"
#include "platform/audio/net/neterror.h"
#include "platform/audio/net/netoptions.h"
#include "platform/audio/net/neturl.h"

#include <string>

namespace audio::net
{

// An open station: the socket positioned after the head, with the body bytes
// that arrived together with the head.
struct IcyResponse {
    NetUrl url;
    HttpSocket socket;
    HttpResponseHead head;
    std::string leftover;
    uint32_t metaInterval = 0;
    // Set (with NetError::Open) when a redirect or playlist entry leads to an
    // https:// or ftp:// address, which another client must open.
    std::string handOver;
};

class IcyConnector
{
public:
    static constexpr int maxHops = 5;
    static constexpr const char *defaultAgent = "Kestrella/1.0";

    static NetError open(const std::string &url, const NetOptions &options, const NetAbort &abort,
                         IcyResponse &response);

    // The request text for url (through proxy when set); exposed for tests.
    static std::string request(const NetUrl &url, const NetUrl *proxy, const std::string &agent);
    // The proxy to use for url, or nullopt for a direct connection.
    static std::optional<NetUrl> proxyFor(const NetUrl &url, const NetOptions &options);
};

} // namespace audio::net

#endif // ICYCONNECTOR_H
