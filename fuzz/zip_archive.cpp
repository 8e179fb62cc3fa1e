// Opens arbitrary bytes as a zip archive held in memory (through minizip's
// file functions), lists every entry with its name, record and comment, and
// reads every entry (at most 1 MiB of each, so that packed bombs stay cheap).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QtGlobal>

#include <minizip/ioapi.h>

#include "common/qarchivefileinfo.h"
#include "common/qziparchive.h"
#include "common/qzipfile.h"

namespace
{

// The view that takes the place of a file on disk. The bytes are borrowed from the caller, and
// reads and seeks keep pos at or below size, so size - pos can't wrap around.
struct Memory {
    const uint8_t *data;
    size_t size;
    size_t pos;
};

// Returns the opaque pointer, which is the Memory set as the last member of functions, so that the
// later callbacks receive it as their stream. The file name is ignored.
voidpf memoryOpen(voidpf opaque, const char *, int)
{
    return opaque;
}

uLong memoryRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *memory = static_cast<Memory *>(stream);
    const size_t count = std::min<size_t>(size, memory->size - memory->pos);
    memcpy(buffer, memory->data + memory->pos, count);
    memory->pos += count;
    return uLong(count);
}

uLong memoryWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

long memoryTell(voidpf, voidpf stream)
{
    return long(static_cast<Memory *>(stream)->pos);
}

long memorySeek(voidpf, voidpf stream, uLong offset, int origin)
{
    auto *memory = static_cast<Memory *>(stream);
    size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = memory->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = memory->size;
    // Compares with the room left instead of adding first, so that a huge offset can't overflow.
    // With size 100 and pos 40, a seek of 60 from the current position lands on the end, while 61
    // fails and leaves pos alone.
    if (offset > memory->size - base)
        return -1;
    memory->pos = base + offset;
    return 0;
}

int memoryClose(voidpf, voidpf)
{
    return 0;
}

int memoryError(voidpf, voidpf)
{
    return 0;
}

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static initialiser installs the handler on the first call only.
    static const bool quiet = (qInstallMessageHandler(dropMessages), true);
    Q_UNUSED(quiet);

    // Declared before archive, so it is destroyed after it and the pointer held in functions stays
    // valid throughout.
    Memory memory{data, size, 0};
    zlib_filefunc_def functions = {memoryOpen, memoryRead,  memoryWrite, memoryTell,
                                   memorySeek, memoryClose, memoryError, &memory};
    QZipArchive archive(QStringLiteral("memory.zip"));
    if (!archive.open(QArchive::mdUnpack, &functions))
        return 0;
    archive.getEntriesCount();
    archive.getComment();
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile()) {
        archive.getCurrentFileName();
        QArchiveFileInfo info;
        archive.getCurrentFileInfo(&info);
        QZipFile file(&archive);
        if (file.open(QIODevice::ReadOnly)) {
            file.read(1024 * 1024);
            file.close();
        }
    }
    archive.setCurrentFile(QStringLiteral("skin.xml"), 0);
    archive.close();
    return 0;
}
