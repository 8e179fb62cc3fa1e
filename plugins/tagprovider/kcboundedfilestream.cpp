#include "plugins/tagprovider/kcboundedfilestream.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Reads of a picture or a whole tag look between slices of this size
// whether the job was stopped.
constexpr unsigned long largeReadSlice = 1ul << 20;

// Reads up to length bytes at offset into data; the bytes read, 0 on a
// failure.
unsigned long readFile(int file, char *data, unsigned long length, long offset)
{
    unsigned long done = 0;
    while (done < length) {
        const ssize_t got = ::pread(file, data + done, length - done, offset + long(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

} // namespace

KcBoundedFileStream::KcBoundedFileStream(const QByteArray &fileName)
    : m_fileName(fileName), m_file(::open(fileName.constData(), O_RDONLY | O_CLOEXEC))
{
    struct stat status;
    if (m_file >= 0 && ::fstat(m_file, &status) == 0)
        m_length = long(status.st_size);
}

KcBoundedFileStream::~KcBoundedFileStream()
{
    if (m_file >= 0)
        ::close(m_file);
}

QByteArray KcBoundedFileStream::head(unsigned long length)
{
    const TagLib::ByteVector bytes = readAt(0, length);
    return QByteArray(bytes.data(), int(bytes.size()));
}

TagLib::FileName KcBoundedFileStream::name() const
{
    return m_fileName.constData();
}

TagLib::ByteVector KcBoundedFileStream::readBlock(unsigned long length)
{
    if (m_read >= readBudget || QThread::currentThread()->isInterruptionRequested())
        return TagLib::ByteVector();
    TagLib::ByteVector block = readAt(m_position, std::min(length, readBudget - m_read));
    m_position += long(block.size());
    m_read += block.size();
    return block;
}

void KcBoundedFileStream::seek(long offset, Position position)
{
    switch (position) {
    case Beginning:
        m_position = offset;
        break;
    case Current:
        m_position += offset;
        break;
    case End:
        m_position = m_length + offset;
        break;
    }
    m_position = std::max(m_position, 0l);
}

TagLib::ByteVector KcBoundedFileStream::readAt(long offset, unsigned long length)
{
    if (m_file < 0 || offset >= m_length)
        return TagLib::ByteVector();
    length = std::min(length, static_cast<unsigned long>(m_length - offset));
    TagLib::ByteVector result(static_cast<unsigned int>(length), '\0');
    if (length > static_cast<unsigned long>(blockSize)) {
        // A picture or a whole tag: read past the blocks, a slice at a time,
        // so that a stopped job (the player quits) does not wait for the
        // rest of a large cover. What was stopped reads as nothing.
        unsigned long done = 0;
        while (done < length) {
            if (QThread::currentThread()->isInterruptionRequested())
                return TagLib::ByteVector();
            const unsigned long slice = std::min(length - done, largeReadSlice);
            const unsigned long got = readFile(m_file, result.data() + done, slice, offset + long(done));
            done += got;
            if (got < slice)
                break;
        }
        result.resize(static_cast<unsigned int>(done));
        return result;
    }
    unsigned long done = 0;
    while (done < length) {
        const long at = offset + long(done);
        const Block &cached = block(at / blockSize * blockSize);
        const long inBlock = at - cached.start;
        if (inBlock >= long(cached.data.size()))
            break; // the file is shorter than it was
        const unsigned long count =
            std::min(length - done, static_cast<unsigned long>(long(cached.data.size()) - inBlock));
        std::memcpy(result.data() + done, cached.data.data() + inBlock, count);
        done += count;
    }
    result.resize(static_cast<unsigned int>(done));
    return result;
}

const KcBoundedFileStream::Block &KcBoundedFileStream::block(long start)
{
    for (const Block &cached : m_blocks) {
        if (cached.start == start)
            return cached;
    }
    Block &fresh = m_blocks[m_older];
    m_older = 1 - m_older;
    const unsigned long length = static_cast<unsigned long>(std::min(blockSize, m_length - start));
    fresh.data.resize(static_cast<unsigned int>(length));
    fresh.data.resize(static_cast<unsigned int>(readFile(m_file, fresh.data.data(), length, start)));
    fresh.start = start;
    return fresh;
}
