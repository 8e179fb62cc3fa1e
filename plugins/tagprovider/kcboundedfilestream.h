#ifndef KCBOUNDEDFILESTREAM_H
#define KCBOUNDEDFILESTREAM_H

#include <taglib/tiostream.h>

#include <QByteArray>

// A read-only TagLib stream over a file that stops answering (it reads as
// the end of the file) once readBudget bytes were read through it, or as
// soon as the reading thread is asked to stop (QThread::requestInterruption).
// TagLib scans files for frame syncs and page headers; this keeps a damaged
// or hostile file from being read whole, and a stopped import from waiting
// for such a scan.
//
// TagLib reads a few bytes at a time, asks for the length again and again
// and turns from the tail back to the head: the stream reads the file in
// blocks and keeps the last two, so that a small file takes one read and a
// large one a read for each region of it, not a system call for every seek
// and every few bytes. One thread at a time, the one that reads.
class KcBoundedFileStream : public TagLib::IOStream
{
public:
    static constexpr unsigned long readBudget = 64ul << 20;

    explicit KcBoundedFileStream(const QByteArray &fileName);
    ~KcBoundedFileStream() override;
    KcBoundedFileStream(const KcBoundedFileStream &) = delete;
    KcBoundedFileStream &operator=(const KcBoundedFileStream &) = delete;

    // The first bytes of the file, at most length; outside the budget, and
    // the position stays.
    QByteArray head(unsigned long length);

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long = 0, unsigned long = 0) override {}
    void removeBlock(unsigned long = 0, unsigned long = 0) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_file >= 0; }
    void seek(long offset, Position position = Beginning) override;
    long tell() const override { return m_position; }
    long length() override { return m_length; }
    void truncate(long) override {}

private:
    static constexpr long blockSize = 64 << 10;
    struct Block {
        long start = -1;
        TagLib::ByteVector data;
    };

    // Up to length bytes from offset, fewer at the end of the file.
    TagLib::ByteVector readAt(long offset, unsigned long length);
    // The block that starts at start, a multiple of blockSize.
    const Block &block(long start);

    const QByteArray m_fileName;
    int m_file = -1;
    long m_length = 0;
    long m_position = 0;
    unsigned long m_read = 0;
    Block m_blocks[2];
    int m_older = 0; // the block that a new one replaces
};

#endif // KCBOUNDEDFILESTREAM_H
