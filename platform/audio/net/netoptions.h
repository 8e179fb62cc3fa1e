#ifndef NETOPTIONS_H
#define NETOPTIONS_H

// The library's network configuration, copied into each stream when it is
// opened, so a later change never reaches a stream half-way.

#include <optional>
#include <string>

namespace audio::net
{

struct NetOptions {
    // nullopt: connect directly; "": the environment's http_proxy and
    // no_proxy; otherwise "[user:pass@]server[:port]".
    std::optional<std::string> proxy;
    // The User-Agent text; empty for our own.
    std::string agent;
    // Follow the first entry of a .pls or .m3u answer.
    bool followPlaylists = false;
    // Connection and answer time-out, per hop.
    int connectTimeoutMs = 5000;
    // Longest wait for more data once streaming; 0 waits for ever.
    int readTimeoutMs = 0;
    // Download ring length in milliseconds of the stream's bit rate.
    int bufferMs = 5000;
};

} // namespace audio::net

#endif // NETOPTIONS_H
