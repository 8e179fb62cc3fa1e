/*
 * Appends formatted log lines to a file, begins a new file at the size limit and mends broken line
 * ends. For each line, sink_it_ lets keepBounded settle which file fd stands for, then adds a line
 * break if one is due, then calls appendWhole. That order matters because keepBounded may open
 * another file and so set lineBreakDue anew.
 */
#include "platform/log/kcwholelinefilesink.h"

#include <spdlog/common.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

KcWholeLineFileSink::KcWholeLineFileSink(const std::string &givenPath, off_t limit)
    : path(givenPath), maxSize(limit)
{
    fd = openFile();
    if (fd < 0)
        throw spdlog::spdlog_ex("cannot open " + path, errno);
}

int KcWholeLineFileSink::openFile()
{
    const int opened = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (opened < 0)
        return -1;
    struct stat status;
    char last = '\n';
    if (::fstat(opened, &status) == 0 && status.st_size > 0) {
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            // A last byte that cannot be read counts as a line end, so no break is added.
            if (::pread(reader, &last, 1, status.st_size - 1) != 1)
                last = '\n';
            ::close(reader);
        }
    }
    lineBreakDue = last != '\n';
    return opened;
}

void KcWholeLineFileSink::keepBounded(size_t size)
{
    if (maxSize <= 0)
        return;
    struct stat own;
    struct stat named;
    if (::fstat(fd, &own) != 0)
        return;
    // Device and inode tell whether the path still names the open file; a missing path counts as
    // renamed too.
    const bool renamed =
        ::stat(path.c_str(), &named) != 0 || named.st_ino != own.st_ino || named.st_dev != own.st_dev;
    // With a limit of 1000, a file of 950 takes 50 more bytes but is renamed for 51. An empty file
    // is never renamed, so a line longer than the limit is still written.
    if (!renamed && (own.st_size == 0 || own.st_size + off_t(size) <= maxSize))
        return;
    if (!renamed && ::rename(path.c_str(), (path + ".1").c_str()) != 0)
        return;
    // A file that cannot be begun anew leaves the lines in the renamed one.
    const int next = openFile();
    // The old descriptor is closed only once the new one is open, so fd stays usable on failure.
    if (next < 0)
        return;
    ::close(fd);
    fd = next;
}

KcWholeLineFileSink::~KcWholeLineFileSink()
{
    ::close(fd);
}

void KcWholeLineFileSink::sink_it_(const spdlog::details::log_msg &message)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    // One byte more, for the line break that may go in front.
    keepBounded(formatted.size() + 1);
    spdlog::memory_buf_t line;
    if (lineBreakDue)
        line.push_back('\n');
    line.append(formatted.data(), formatted.data() + formatted.size());
    const int error = appendWhole(line.data(), line.size());
    if (error == 0) {
        lineBreakDue = false;
        failing = false;
    } else if (!failing) {
        failing = true;
        std::fprintf(stderr, "KcWholeLineFileSink: cannot write %s: %s; lines are dropped until it can\n",
                     path.c_str(), std::strerror(error));
    }
}

void KcWholeLineFileSink::flush_()
{
    // Every line went to the file with a write of its own.
}

int KcWholeLineFileSink::appendWhole(const char *bytes, size_t size)
{
    ssize_t written;
    do
        written = ::write(fd, bytes, size);
    while (written < 0 && errno == EINTR);
    if (written == ssize_t(size))
        return 0;
    if (written < 0)
        return errno;
    // Cut short, which a regular file does when its disk is full; the file
    // offset is where the partial line ends.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    // If 40 of 80 bytes reached a file of 100, the offset is 140 and the file is cut back to 100.
    // Where that fails the partial line stays, and the next line starts with a break.
    if (end < 0 || ::ftruncate(fd, end - written) != 0)
        lineBreakDue = true;
    return ENOSPC;
}
