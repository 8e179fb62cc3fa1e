/*
 * Turns a station address into an open response positioned at the start of its audio. Per hop,
 * open picks a proxy, connects, sends the request text and reads the head; a redirect or playlist
 * entry replaces the address and starts the next hop with a fresh response. Bytes read past the
 * head travel on in leftover, first to the playlist reader or else to the caller. On failure the
 * response may still hold an open socket and the head, from which the caller can take the status.
 */
#include "platform/audio/net/icyconnector.h"

#include "platform/audio/net/playlistparser.h"

#include <cstdlib>
#include <strings.h>

namespace audio::net
{

namespace
{

// Encodes three bytes as four digits of six bits: "a:b" is 0x613A62, which splits into 24, 19, 41
// and 34 and gives "YTpi". A rest of one or two bytes is padded, so "a" gives "YQ==" and "a:"
// gives "YTo=". The casts to uint8_t keep bytes above 0x7f from being sign-extended into the other
// bits.
std::string base64(std::string_view text)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const uint32_t v =
            uint32_t(uint8_t(text[i])) << 16 | uint32_t(uint8_t(text[i + 1])) << 8 | uint8_t(text[i + 2]);
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    if (i + 1 == text.size()) {
        const uint32_t v = uint32_t(uint8_t(text[i])) << 16;
        out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == text.size()) {
        const uint32_t v = uint32_t(uint8_t(text[i])) << 16 | uint32_t(uint8_t(text[i + 1])) << 8;
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return out;
}

// A header value without line breaks or other control characters.
std::string headerSafe(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // A line break in the text would otherwise end the header early. The unsigned comparison
        // keeps bytes above 0x7f, so UTF-8 text passes.
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7f)
            out += c;
    }
    return out;
}

// The upper-case name is asked when the lower-case one is unset or empty; the result does not tell
// unset from empty.
std::string environment(const char *lower, const char *upper)
{
    const char *value = std::getenv(lower);
    if (!value || !*value)
        value = std::getenv(upper);
    return value ? value : "";
}

// True when host matches an entry of a no_proxy list ("*", names and
// ".domain" suffixes, separated by commas).
bool bypassesProxy(const std::string &host, std::string_view list)
{
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view entry = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        if (entry.empty())
            continue;
        if (entry == "*")
            return true;
        if (entry.front() == '.')
            entry.remove_prefix(1);
        if (host.size() == entry.size() && strncasecmp(host.data(), entry.data(), entry.size()) == 0)
            return true;
        // The character before the suffix must be a dot. With the entry ".lan", cut to "lan", the
        // host "radio.lan" has its dot at 9 - 3 - 1 = 5 and matches, while "mylan" does not.
        if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
            strncasecmp(host.data() + host.size() - entry.size(), entry.data(), entry.size()) == 0)
            return true;
    }
    return false;
}

NetError readHead(IcyResponse &response, HttpSocket::Deadline deadline, const NetAbort &abort)
{
    char buffer[4096];
    for (;;) {
        size_t received = 0;
        const NetError error = response.socket.receive(buffer, sizeof buffer, received, deadline, abort);
        if (error != NetError::None)
            return error;
        // The server closed before the empty line, so there is no complete head to use.
        if (received == 0)
            return NetError::Open;
        size_t consumed = 0;
        switch (response.head.feed(buffer, received, consumed)) {
        case HttpResponseHead::State::Complete:
            // One read can hold the end of the head and the first body bytes. Losing them would
            // also shift the count that finds the metadata blocks.
            response.leftover.assign(buffer + consumed, received - consumed);
            return NetError::None;
        case HttpResponseHead::State::Malformed:
            return NetError::Malformed;
        case HttpResponseHead::State::NeedMore:
            break;
        }
    }
}

// Reads until the server closes, which the request asks for with "Connection: close". The limit is
// tested before a read, so the body can exceed maxBodyLength by less than one buffer. A time-out
// fails the call even when part of the list has arrived.
NetError readPlaylist(IcyResponse &response, HttpSocket::Deadline deadline, const NetAbort &abort,
                      std::string &body)
{
    body = std::move(response.leftover);
    char buffer[4096];
    while (body.size() < PlaylistParser::maxBodyLength) {
        size_t received = 0;
        const NetError error = response.socket.receive(buffer, sizeof buffer, received, deadline, abort);
        if (error != NetError::None)
            return error;
        if (received == 0)
            break;
        body.append(buffer, received);
    }
    return NetError::None;
}

} // namespace

// An unset option means a direct connection, an empty one means the environment, and other text is
// the proxy itself. The no_proxy list applies just to the environment's proxy. An environment
// value that does not parse gives nullopt, hence a direct connection.
std::optional<NetUrl> IcyConnector::proxyFor(const NetUrl &url, const NetOptions &options)
{
    if (!options.proxy)
        return std::nullopt;
    if (!options.proxy->empty())
        return NetUrl::parseProxy(*options.proxy);
    const std::string fromEnvironment = environment("http_proxy", "HTTP_PROXY");
    if (fromEnvironment.empty() || bypassesProxy(url.host, environment("no_proxy", "NO_PROXY")))
        return std::nullopt;
    return NetUrl::parseProxy(fromEnvironment);
}

std::string IcyConnector::request(const NetUrl &url, const NetUrl *proxy, const std::string &agent)
{
    // A proxy needs the full address in the request line, a server just the path. HTTP/1.0 keeps
    // the answer free of chunked coding, which the code reading the body does not undo.
    std::string text = "GET " + (proxy ? url.toString() : url.target) + " HTTP/1.0\r\n";
    text += "Host: " + url.hostHeader() + "\r\n";
    const std::string safeAgent = headerSafe(agent);
    text += "User-Agent: " + (safeAgent.empty() ? std::string(defaultAgent) : safeAgent) + "\r\n";
    text += "Accept: */*\r\nIcy-MetaData: 1\r\nConnection: close\r\n";
    if (!url.user.empty())
        text += "Authorization: Basic " + base64(url.user + ":" + url.password) + "\r\n";
    if (proxy && !proxy->user.empty())
        text += "Proxy-Authorization: Basic " + base64(proxy->user + ":" + proxy->password) + "\r\n";
    return text + "\r\n";
}

NetError IcyConnector::open(const std::string &address, const NetOptions &options, const NetAbort &abort,
                            IcyResponse &response)
{
    auto url = NetUrl::parse(address);
    // Hop 0 is the given address, so maxHops = 5 allows six requests in total.
    for (int hop = 0; hop <= maxHops; ++hop) {
        // Just a followed address is handed over; an https address given by the caller fails below
        // with handOver left empty.
        if (url && hop > 0 && (url->scheme == "https" || url->scheme == "ftp")) {
            response = IcyResponse();
            response.handOver = url->scheme + "://" +
                                (url->user.empty() ? std::string() : url->user + ":" + url->password + "@") +
                                url->hostHeader() + url->target;
            return NetError::Open;
        }
        if (!url || url->scheme != "http")
            return NetError::Open;
        // proxyFor returns nullopt for a proxy it cannot parse as well as for none. Without this
        // check a mistyped proxy option would lead to a direct connection.
        if (options.proxy && !options.proxy->empty() && !NetUrl::parseProxy(*options.proxy))
            return NetError::Open;
        const std::optional<NetUrl> proxy = proxyFor(*url, options);
        // The time is renewed per hop and covers connecting, sending, the head and a playlist body
        // together.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(options.connectTimeoutMs);

        // A fresh response closes the previous hop's socket and resets the head, which would
        // consume nothing more once Complete.
        response = IcyResponse();
        response.url = *url;
        const NetUrl &server = proxy ? *proxy : *url;
        NetError error = response.socket.connect(server.host, server.port, deadline, abort);
        if (error == NetError::None)
            error = response.socket.sendAll(request(*url, proxy ? &*proxy : nullptr, options.agent), deadline,
                                            abort);
        if (error == NetError::None)
            error = readHead(response, deadline, abort);
        if (error != NetError::None)
            return error;

        const int status = response.head.statusCode();
        if (status >= 300 && status < 400) {
            const auto location = response.head.value("Location");
            if (!location)
                return NetError::Open;
            // The location is a view into response.head, so it has to be resolved before the next
            // hop replaces the response. A failed resolve is caught at the top of the loop.
            url = url->resolve(*location);
            continue;
        }
        if (status < 200 || status >= 300)
            return NetError::Http;
        // Comes before the interval check, so a playlist answer is followed whatever its metadata
        // header says.
        if (options.followPlaylists &&
            PlaylistParser::isPlaylist(response.head.value("Content-Type").value_or(""), url->target)) {
            std::string body;
            error = readPlaylist(response, deadline, abort, body);
            if (error != NetError::None)
                return error;
            const auto entry = PlaylistParser::firstEntry(body);
            if (!entry)
                return NetError::Open;
            url = url->resolve(*entry);
            continue;
        }
        const auto interval = response.head.metaInterval();
        if (!interval)
            return NetError::Malformed;
        response.metaInterval = *interval;
        return NetError::None;
    }
    return NetError::Open;
}

} // namespace audio::net
