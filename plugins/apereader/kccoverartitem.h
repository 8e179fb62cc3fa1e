#ifndef KCCOVERARTITEM_H
#define KCCOVERARTITEM_H

#include <QByteArray>

// The value of an APE "Cover Art (front)" item: a file name, a NUL byte, then
// the encoded image. Any thread.
class KcCoverArtItem
{
public:
    // The image bytes of the value: the bytes after the first NUL. A value
    // that begins with a JPEG or PNG signature (written without a name), or
    // has no NUL among its first 257 bytes, is taken whole.
    static QByteArray imageData(const QByteArray &value);
};

#endif // KCCOVERARTITEM_H
