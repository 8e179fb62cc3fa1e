#ifndef HTTPRESPONSEHEAD_H
#define HTTPRESPONSEHEAD_H

// The head of an HTTP/1.x or ICY answer, read incrementally from untrusted
// bytes. Lines are kept exactly as received (without their CR LF) for the
// stream's tag lists; lookups for our own use ignore the name's case and trim
// the value. Bounded: a line longer than maxLineLength, more than maxLines
// lines, or a first line that is no status line is an error. Not thread-safe;
// one reader owns it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audio::net
{

class HttpResponseHead
{
public:
    static constexpr size_t maxLineLength = 8192;
    static constexpr size_t maxLines = 128;

    enum class State { NeedMore, Complete, Malformed };

    // Takes bytes until the empty line that ends the head; consumed tells how
    // many of data belong to the head (the rest is body). Once Complete or
    // Malformed, further calls consume nothing.
    State feed(const char *data, size_t length, size_t &consumed);
    State state() const noexcept { return m_state; }

    // Status line first, then the header lines, as received.
    const std::vector<std::string> &lines() const noexcept { return m_lines; }
    // True when the status line starts with "ICY".
    bool isIcy() const noexcept { return m_icy; }
    // The status code, 0 until the status line was read.
    int statusCode() const noexcept { return m_status; }
    // The value of the first header of that name (any case), trimmed.
    std::optional<std::string_view> value(std::string_view name) const;
    // "icy-metaint": 0 when absent; nullopt when present but not a count of
    // 1 .. maxMetaInterval bytes.
    static constexpr uint32_t maxMetaInterval = 1u << 20;
    std::optional<uint32_t> metaInterval() const;

private:
    bool takeLine(std::string line);

    State m_state = State::NeedMore;
    std::vector<std::string> m_lines;
    std::string m_partial;
    bool m_icy = false;
    int m_status = 0;
};

} // namespace audio::net

#endif // HTTPRESPONSEHEAD_H
