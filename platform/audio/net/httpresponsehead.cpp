/*
 * Assembles header lines from chunks of arbitrary size and answers lookups on them. feed collects
 * bytes in m_partial up to a line feed, strips the carriage return and passes the line to
 * takeLine, which checks the first one as a status line, stores the following ones and completes
 * the head at the empty line. value searches the stored lines, and metaInterval builds on value.
 */
#include "platform/audio/net/httpresponsehead.h"

#include <cstring>
#include <strings.h>

namespace audio::net
{

namespace
{

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "HTTP/1.x NNN ..." or "ICY NNN ..."; the code, or 0 for another line.
int parseStatus(std::string_view line, bool &icy)
{
    std::string_view rest;
    // Both forms leave the code at the front of rest: "HTTP/1.1 200 OK" has its blank at index 8,
    // so rest becomes "200 OK", just as for "ICY 200 OK".
    if (line.substr(0, 4) == "ICY ") {
        icy = true;
        rest = line.substr(4);
    } else if (line.substr(0, 7) == "HTTP/1." && line.size() > 8 && line[8] == ' ') {
        icy = false;
        rest = line.substr(9);
    } else {
        return 0;
    }
    if (rest.size() < 3)
        return 0;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        code = code * 10 + (rest[i] - '0');
    }
    if (rest.size() > 3 && rest[3] != ' ')
        return 0;
    // A number such as "099" also ends as 0, which takeLine takes as a broken status line.
    return code >= 100 ? code : 0;
}

} // namespace

HttpResponseHead::State HttpResponseHead::feed(const char *data, size_t length, size_t &consumed)
{
    consumed = 0;
    while (m_state == State::NeedMore && consumed < length) {
        const char *start = data + consumed;
        const size_t left = length - consumed;
        const void *newline = std::memchr(start, '\n', left);
        const size_t take = newline ? size_t(static_cast<const char *>(newline) - start) : left;
        // The extra byte leaves room for a carriage return: 8192 characters plus CR pass here,
        // while 8193 characters without one are refused after the stripping below.
        if (m_partial.size() + take > maxLineLength + 1) {
            m_state = State::Malformed;
            break;
        }
        m_partial.append(start, take);
        consumed += take;
        if (!newline)
            break;
        ++consumed;
        std::string line;
        line.swap(m_partial);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > maxLineLength || !takeLine(std::move(line)))
            m_state = State::Malformed;
    }
    return m_state;
}

bool HttpResponseHead::takeLine(std::string line)
{
    if (m_lines.empty()) {
        m_status = parseStatus(line, m_icy);
        if (m_status == 0)
            return false;
        m_lines.push_back(std::move(line));
        return true;
    }
    // Tested before the line limit, so a head of exactly maxLines lines can still end.
    if (line.empty()) {
        m_state = State::Complete;
        return true;
    }
    if (m_lines.size() >= maxLines)
        return false;
    m_lines.push_back(std::move(line));
    return true;
}

// The returned view points into m_lines, so it must not outlive this head or a reassignment of it.
std::optional<std::string_view> HttpResponseHead::value(std::string_view name) const
{
    for (size_t i = 1; i < m_lines.size(); ++i) {
        const std::string_view line = m_lines[i];
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, colon));
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
            return trimmed(line.substr(colon + 1));
    }
    return std::nullopt;
}

std::optional<uint32_t> HttpResponseHead::metaInterval() const
{
    const auto text = value("icy-metaint");
    if (!text)
        return 0u;
    // Ten digits cannot overflow the 64-bit sum; the range is checked afterwards.
    if (text->empty() || text->size() > 10)
        return std::nullopt;
    uint64_t interval = 0;
    for (char c : *text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        interval = interval * 10 + uint64_t(c - '0');
    }
    // An explicit "0" is refused, whereas a missing header gave 0 above.
    if (interval == 0 || interval > maxMetaInterval)
        return std::nullopt;
    return uint32_t(interval);
}

} // namespace audio::net
