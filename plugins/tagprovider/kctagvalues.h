#ifndef KCTAGVALUES_H
#define KCTAGVALUES_H

#include <QByteArray>
#include <QString>

// One text of a tag: Unicode when the file declares its text as such (ID3v2
// frames in UTF-8 or UTF-16, Vorbis comments, MP4, ASF and APEv2 items,
// tracker modules), else the raw bytes of 8-bit text in a code page the file
// does not name (ID3v1, ID3v2 frames declaring ISO-8859-1, RIFF INFO), which
// the library's encoding vote decodes. At most one of the two is set.
struct KcTagText {
    QString unicode;
    QByteArray legacy;

    bool isEmpty() const { return unicode.isEmpty() && legacy.isEmpty(); }
};

// What the tag provider reads from one audio file. A text is empty when the
// file has no such field or leaves it empty (an empty name would make a
// nameless artist).
struct KcTagValues {
    KcTagText title;
    KcTagText artist;
    KcTagText album;
    KcTagText albumArtist;
    KcTagText composer;
    KcTagText genre;
    KcTagText comment;
    KcTagText lyrics;
    int year = 0;
    int trackNumber = 0;
    int diskNumber = 0;
    // Whole seconds, rounded up (2.5 s counts as 3).
    int length = 0;
    int bitRate = 0; // kilobits per second
    int sampleRate = 0;
    int channels = 0;
    qint64 fileSize = 0; // bytes, as the file was opened
    // The encoded front cover (or the first picture), empty when none.
    QByteArray cover;
};

#endif // KCTAGVALUES_H
