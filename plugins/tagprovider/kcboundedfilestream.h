#ifndef KCBOUNDEDFILESTREAM_H
#define KCBOUNDEDFILESTREAM_H

#include <taglib/tfilestream.h>

#include <QByteArray>

// A read-only TagLib file stream that stops answering (it reads as the end
// of the file) once readBudget bytes were read through it, or as soon as the
// reading thread is asked to stop (QThread::requestInterruption). TagLib
// scans files for frame syncs and page headers; this keeps a damaged or
// hostile file from being read whole, and a stopped import from waiting for
// such a scan. One thread at a time, the one that reads.
class KcBoundedFileStream : public TagLib::FileStream
{
public:
    static constexpr unsigned long readBudget = 64ul << 20;

    explicit KcBoundedFileStream(const QByteArray &fileName);

    TagLib::ByteVector readBlock(unsigned long length) override;

private:
    unsigned long m_read = 0;
};

#endif // KCBOUNDEDFILESTREAM_H
