#ifndef KCONCEWARNINGSINK_H
#define KCONCEWARNINGSINK_H

#include <spdlog/sinks/dist_sink.h>

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

// An spdlog sink in front of the sinks it is given that writes each warning
// once per run: a warning of the same text as one written before is left
// out, however many other lines came between. The texts are remembered by
// their hashes, at most 4096 of them, the oldest forgotten first, so a
// long run keeps a bounded memory. Lines of the other levels pass as they
// are; an error is always written. When the sink ends (its logger closed, or
// the process quitting) one line tells how many repeats were left out, when
// any were.
//
// Any thread: spdlog's base sink serialises the calls.
class KcOnceWarningSink final : public spdlog::sinks::dist_sink<std::mutex>
{
public:
    KcOnceWarningSink() = default;
    ~KcOnceWarningSink() override;

    KcOnceWarningSink(const KcOnceWarningSink &) = delete;
    KcOnceWarningSink &operator=(const KcOnceWarningSink &) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg &message) override;

private:
    // True when a warning of text was written before; remembers it otherwise.
    bool writtenBefore(const spdlog::string_view_t &text);

    static constexpr std::size_t capacity = 4096;
    std::unordered_set<std::size_t> written;
    std::deque<std::size_t> oldestFirst;
    std::size_t leftOut = 0;
    // Of the lines passed on, for the closing count.
    std::string loggerName;
};

#endif // KCONCEWARNINGSINK_H
