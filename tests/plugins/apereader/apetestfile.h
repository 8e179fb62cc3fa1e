#ifndef APETESTFILE_H
#define APETESTFILE_H

#include <QByteArray>
#include <QList>
#include <QPair>

// The pieces of the small APE files the tests write: a header with chosen
// stream values and no audio frames, then an APEv2 tag.
namespace apetestfile
{

using Items = QList<QPair<QByteArray, QByteArray>>;

inline void appendLE(QByteArray &out, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A Monkey's Audio descriptor and header (version 3990) without audio frames.
inline QByteArray apeHeader(int channels, int sampleRate, quint32 sampleFrames)
{
    QByteArray out("MAC ");
    appendLE(out, 3990, 2);
    appendLE(out, 0, 2);
    appendLE(out, 52, 4); // descriptor bytes
    appendLE(out, 24, 4); // header bytes
    for (int i = 0; i < 5; ++i)
        appendLE(out, 0, 4);
    out.append(16, '\0');   // MD5
    appendLE(out, 2000, 2); // compression level
    appendLE(out, 0, 2);
    appendLE(out, 73728, 4);        // blocks per frame
    appendLE(out, sampleFrames, 4); // blocks of the final frame
    appendLE(out, 1, 4);            // frames
    appendLE(out, 16, 2);
    appendLE(out, channels, 2);
    appendLE(out, sampleRate, 4);
    return out;
}

inline QByteArray apeFooter(quint32 tagSize, quint32 count)
{
    QByteArray out("APETAGEX");
    appendLE(out, 2000, 4);
    appendLE(out, tagSize, 4);
    appendLE(out, count, 4);
    appendLE(out, 0, 4);
    out.append(8, '\0');
    return out;
}

// An APEv2 tag (items and footer, no header).
inline QByteArray apeTag(const Items &items)
{
    QByteArray body;
    for (const auto &[key, value] : items) {
        appendLE(body, quint32(value.size()), 4);
        appendLE(body, 0, 4);
        body += key + '\0' + value;
    }
    return body + apeFooter(quint32(body.size() + 32), quint32(items.size()));
}

} // namespace apetestfile

#endif // APETESTFILE_H
