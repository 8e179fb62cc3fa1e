#ifndef NETURL_H
#define NETURL_H

// Parsing of the http:// addresses the network streams open, and of the
// "[user:pass@]server[:port]" proxy texts. Pure functions, any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace audio::net
{

struct NetUrl {
    std::string scheme; // lower case: "http", "https", "ftp"
    std::string user;
    std::string password;
    std::string host; // without brackets for IPv6 literals
    uint16_t port = 80;
    std::string target; // path and query, at least "/"

    // An absolute address; nullopt for anything that is not
    // scheme://[user[:pass]@]host[:port][/target] with a valid port.
    static std::optional<NetUrl> parse(std::string_view text);
    // The proxy text "[user:pass@]server[:port]" or an address of that form
    // with an "http://" in front (the environment's http_proxy); port 80 when
    // none is given; nullopt for an empty server or a bad port.
    static std::optional<NetUrl> parseProxy(std::string_view text);

    // A redirect target: an absolute address, or a path on this server.
    std::optional<NetUrl> resolve(std::string_view location) const;
    // "host" or "host:port" for the Host header (IPv6 in brackets).
    std::string hostHeader() const;
    std::string toString() const;
};

} // namespace audio::net

#endif // NETURL_H
