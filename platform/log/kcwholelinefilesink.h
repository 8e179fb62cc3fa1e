#ifndef KCWHOLELINEFILESINK_H
#define KCWHOLELINEFILESINK_H

#include <spdlog/sinks/base_sink.h>

#include <sys/types.h>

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
// With a size limit the file is bounded: a line that would take it past the
// limit first renames it to path + ".1", replacing the older copy, and a new
// file is begun, so that the log and its one older copy hold at most twice the
// limit. A sink that finds its file renamed by another process sharing it
// follows to the new file.
//
// Any thread: spdlog's base sink serialises the calls.
class KcWholeLineFileSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    // Opens path for appending, created with owner-only permissions when
    // missing; throws spdlog::spdlog_ex when it cannot be opened. maxSize:
    // the size in bytes at which the file is renamed and begun anew; 0 for
    // no limit.
    explicit KcWholeLineFileSink(const std::string &path, off_t maxSize = 0);
    ~KcWholeLineFileSink() override;

    KcWholeLineFileSink(const KcWholeLineFileSink &) = delete;
    KcWholeLineFileSink &operator=(const KcWholeLineFileSink &) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg &message) override;
    void flush_() override;

private:
    // Opens path for appending and notes whether it ends inside a line; -1
    // when it cannot be opened.
    int openFile();
    // Before size bytes are appended: follows a file renamed by another
    // process, and renames a file they would take past maxSize.
    void keepBounded(size_t size);
    // One write of bytes; on a short one the file is cut back. The error
    // number of the failure, 0 when written.
    int appendWhole(const char *bytes, size_t size);

    const std::string path;
    const off_t maxSize;
    int fd = -1;
    bool lineBreakDue = false;
    bool failing = false;
};

#endif // KCWHOLELINEFILESINK_H
