#include "plugins/tagprovider/kcboundedfilestream.h"

#include <QThread>

KcBoundedFileStream::KcBoundedFileStream(const QByteArray &fileName)
    : TagLib::FileStream(fileName.constData(), true)
{
}

TagLib::ByteVector KcBoundedFileStream::readBlock(unsigned long length)
{
    if (m_read >= readBudget || QThread::currentThread()->isInterruptionRequested())
        return TagLib::ByteVector();
    length = qMin(length, readBudget - m_read);
    TagLib::ByteVector block = TagLib::FileStream::readBlock(length);
    m_read += block.size();
    return block;
}
