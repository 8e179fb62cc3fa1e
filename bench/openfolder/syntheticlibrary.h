#ifndef SYNTHETICLIBRARY_H
#define SYNTHETICLIBRARY_H
// A synthetic music library for the benchmarks: 100 artists' albums of ten
// tracks, ID3v2 tags, every album's first track with a small front cover,
// two seconds of low-rate MPEG audio per file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace synthetic
{

inline QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

inline QByteArray textFrame(const char *id, const QByteArray &text)
{
    return QByteArray(id) + bigEndian(quint32(text.size() + 1)) + QByteArray(2, '\0') + '\0' + text;
}

// A 1x1 PNG: small, but a real picture for the cover path.
inline QByteArray coverFrame()
{
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    const QByteArray body = QByteArray(1, '\0') + "image/png" + '\0' + char(3) + '\0' + png;
    return QByteArray("APIC") + bigEndian(quint32(body.size())) + QByteArray(2, '\0') + body;
}

// An ID3v2.3 tag and two seconds of MPEG-2 layer III frames (8 kbit/s,
// 16 kHz, mono; 36 bytes each, silent).
inline QByteArray mp3File(int artist, int album, int track, bool cover)
{
    QByteArray frames = textFrame("TIT2", "Song title " + QByteArray::number(track)) +
                        textFrame("TPE1", "Artist " + QByteArray::number(artist)) +
                        textFrame("TALB", "Album " + QByteArray::number(album)) +
                        textFrame("TRCK", QByteArray::number(track % 10 + 1)) +
                        textFrame("TYER", QByteArray::number(1960 + album % 60)) +
                        textFrame("TCON", "Genre " + QByteArray::number(album % 40));
    if (cover)
        frames += coverFrame();
    const quint32 size = quint32(frames.size());
    QByteArray file = QByteArray("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        file += char((size >> shift) & 0x7f);
    file += frames;
    QByteArray frame(36, '\0');
    frame[0] = char(0xff);
    frame[1] = char(0xf3);
    frame[2] = char(0x18);
    frame[3] = char(0xc0);
    for (int i = 0; i < 56; ++i)
        file += frame;
    return file;
}

// Writes files tracks below root, ten to an album folder; false when a
// folder or file cannot be written.
inline bool makeLibrary(const QString &root, int files)
{
    for (int i = 0; i < files; ++i) {
        const int album = i / 10;
        const int artist = album / 10;
        const QString folder =
            QStringLiteral("%1/Artist %2/Album %3").arg(root).arg(artist, 5, 10, QLatin1Char('0')).arg(album);
        if (i % 10 == 0 && !QDir().mkpath(folder))
            return false;
        QFile file(QStringLiteral("%1/%2 - Song title %3.mp3")
                       .arg(folder)
                       .arg(i % 10 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(mp3File(artist, album, i, i % 10 == 0)) < 0)
            return false;
    }
    return true;
}

} // namespace synthetic

#endif // SYNTHETICLIBRARY_H
