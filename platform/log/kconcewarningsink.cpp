/*
 * Drops repeated warnings before dist_sink passes lines to its sinks. sink_it_ runs under the base
 * sink's mutex, which thereby guards the set, the queue and the count as well.
 */
#include "platform/log/kconcewarningsink.h"

#include <functional>
#include <string_view>

KcOnceWarningSink::~KcOnceWarningSink()
{
    if (leftOut == 0)
        return;
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string text = std::to_string(leftOut) + (leftOut == 1 ? " warning" : " warnings") +
                             " left out of this run's log, each the same as one written before";
    // Calls the base step directly, since log() would take the mutex already held here.
    dist_sink::sink_it_(spdlog::details::log_msg(loggerName, spdlog::level::info, text));
}

void KcOnceWarningSink::sink_it_(const spdlog::details::log_msg &message)
{
    if (message.level == spdlog::level::warn && writtenBefore(message.payload)) {
        ++leftOut;
        return;
    }
    if (loggerName.empty())
        loggerName.assign(message.logger_name.data(), message.logger_name.size());
    dist_sink::sink_it_(message);
}

bool KcOnceWarningSink::writtenBefore(const spdlog::string_view_t &text)
{
    const std::size_t hash = std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
    if (written.count(hash))
        return true;
    // Set and queue hold the same hashes; a text pushed out by 4096 newer ones is written again
    // when it returns.
    if (oldestFirst.size() == capacity) {
        written.erase(oldestFirst.front());
        oldestFirst.pop_front();
    }
    written.insert(hash);
    oldestFirst.push_back(hash);
    return false;
}
