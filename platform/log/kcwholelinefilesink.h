#ifndef KCWHOLELINEFILESINK_H
#define KCWHOLELINEFILESINK_H

#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

// An spdlog sink that appends each line to a file with one write of its own,
// so that a line is in the file whole or not at all: a write the disk cuts
// short (a full disk) is taken back, and the line is dropped. A file that
// ends inside a line when the sink opens it (a process killed mid-write, a
// file from an older version) gets a line break before the first line, so
// every start begins on a line of its own. The first line that cannot be
// written after one that could is told on stderr, once per such spell.
//
// The file is opened for appending: several processes may share it. Taking
// back a cut write truncates the file to where that write began, which also
// drops a line another process appended in the same instant.
//
// Any thread: spdlog's base sink serialises the calls.
class KcWholeLineFileSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    // Opens path for appending, created with owner-only permissions when
    // missing; throws spdlog::spdlog_ex when it cannot be opened.
    explicit KcWholeLineFileSink(const std::string &path);
    ~KcWholeLineFileSink() override;

    KcWholeLineFileSink(const KcWholeLineFileSink &) = delete;
    KcWholeLineFileSink &operator=(const KcWholeLineFileSink &) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg &message) override;
    void flush_() override;

private:
    // One write of bytes; on a short one the file is cut back. The error
    // number of the failure, 0 when written.
    int appendWhole(const char *bytes, size_t size);

    const std::string path;
    int fd = -1;
    bool lineBreakDue = false;
    bool failing = false;
};

#endif // KCWHOLELINEFILESINK_H
