// The tag provider's reader over arbitrary file bytes: TagLib for every
// format it reads and our own RIFF INFO reader, cover included.
//
// Input: byte 0 picks the file's suffix (of suffixes below); the rest is the
// file.

#include "plugins/tagprovider/kctagfilereader.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
const char *const suffixes[] = {"mp3", "ogg", "wav", "aiff", "flac", "m4a", "wma",
                                "wv",  "ape", "mod", "xm",   "it",   "s3m"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const int fd = memfd_create("kc_tag_reader", 0);
    // One link per suffix to the memory file: the reader chooses by suffix.
    static const QString folder = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/kc_tag_reader_%1").arg(::getpid());
        QDir().mkpath(path);
        const QString target = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
        for (const char *suffix : suffixes) {
            QFile::remove(path + "/x." + suffix);
            QFile::link(target, path + "/x." + suffix);
        }
        return path;
    }();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data + 1, size - 1, 0) != ssize_t(size - 1))
        return 0;
    KcTagFileReader::read(folder + "/x." + suffixes[data[0] % std::size(suffixes)], true);
    return 0;
}
