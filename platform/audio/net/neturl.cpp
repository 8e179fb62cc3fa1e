/*
 * Splits station addresses, proxy texts and redirect targets into a NetUrl and puts one back
 * together as text. parse and parseProxy leave the part before the path to parseAuthority, which
 * fills a half-built NetUrl; on a refusal that object is dropped and nullopt returned, so a caller
 * never sees a partial result. resolve goes through parse again, or copies the current address
 * when it is given a plain path. hostHeader and toString go the other way and leave out user and
 * password.
 */
#include "platform/audio/net/neturl.h"

#include <algorithm>
#include <cctype>

namespace audio::net
{

namespace
{

std::optional<uint16_t> parsePort(std::string_view text)
{
    // Five digits are enough for 65535, and the bound keeps value at 99999 or less, so the sum
    // cannot overflow.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return uint16_t(value);
}

bool hasControlOrSpace(std::string_view text)
{
    // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and count
    // as a control character.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// Splits "[user[:pass]@]host[:port]" into the url; false on a bad form.
bool parseAuthority(std::string_view authority, NetUrl &url)
{
    // The last '@' ends the credentials, so a password may hold one: "u:p@ss@host" gives user "u",
    // password "p@ss" and host "host".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view credentials = authority.substr(0, at);
        const size_t colon = credentials.find(':');
        url.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos)
            url.password = std::string(credentials.substr(colon + 1));
        authority = authority.substr(at + 1);
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        url.host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            portText = rest.substr(1);
        }
    } else {
        // The first colon ends the host, so an IPv6 literal without brackets is refused: "fe80::1"
        // leaves ":1" as the port text.
        const size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
    }
    if (url.host.empty() || hasControlOrSpace(url.host))
        return false;
    // With no port text, for "host:" as well as "host", the port the caller's url came with stays.
    if (!portText.empty()) {
        const auto port = parsePort(portText);
        if (!port)
            return false;
        url.port = *port;
    }
    return true;
}

} // namespace

std::optional<NetUrl> NetUrl::parse(std::string_view text)
{
    const size_t sep = text.find("://");
    if (sep == std::string_view::npos || sep == 0 || hasControlOrSpace(text))
        return std::nullopt;
    NetUrl url;
    url.scheme = std::string(text.substr(0, sep));
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Set before parseAuthority runs, so that a port in the address replaces the scheme's default;
    // other schemes keep 80.
    if (url.scheme == "https")
        url.port = 443;
    else if (url.scheme == "ftp")
        url.port = 21;
    std::string_view rest = text.substr(sep + 3);
    const size_t slash = rest.find_first_of("/?#");
    if (!parseAuthority(rest.substr(0, slash), url))
        return std::nullopt;
    url.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (url.target.front() != '/')
        url.target.insert(0, 1, '/');
    const size_t fragment = url.target.find('#');
    if (fragment != std::string::npos)
        url.target.resize(fragment);
    return url;
}

std::optional<NetUrl> NetUrl::parseProxy(std::string_view text)
{
    if (text.find("://") != std::string_view::npos) {
        auto url = parse(text);
        if (!url || url->scheme != "http")
            return std::nullopt;
        return url;
    }
    if (hasControlOrSpace(text))
        return std::nullopt;
    NetUrl url;
    url.scheme = "http";
    url.target = "/";
    // parseAuthority knows no path, so a trailing slash would end up in the host or spoil the
    // port, as in "proxy:8080/".
    while (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    if (!parseAuthority(text, url))
        return std::nullopt;
    return url;
}

std::optional<NetUrl> NetUrl::resolve(std::string_view location) const
{
    if (location.find("://") != std::string_view::npos)
        return parse(location);
    if (location.empty() || location.front() != '/' || hasControlOrSpace(location))
        return std::nullopt;
    // "//other/live" names a new host but no scheme, so it takes this address's own.
    if (location.size() > 1 && location[1] == '/')
        return parse(scheme + ":" + std::string(location));
    // The copy keeps host, port and credentials; only the target changes.
    NetUrl url = *this;
    url.target = std::string(location);
    return url;
}

std::string NetUrl::hostHeader() const
{
    // The host is stored without brackets, and a colon in it can only come from a bracketed
    // literal.
    std::string text = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    const uint16_t defaultPort = scheme == "https" ? 443 : scheme == "ftp" ? 21 : 80;
    if (port != defaultPort)
        text += ":" + std::to_string(port);
    return text;
}

std::string NetUrl::toString() const
{
    return scheme + "://" + hostHeader() + target;
}

} // namespace audio::net
