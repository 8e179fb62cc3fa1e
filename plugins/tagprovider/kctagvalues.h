#ifndef KCTAGVALUES_H
#define KCTAGVALUES_H

#include <QByteArray>

// What the tag provider reads from one audio file. Texts are raw: the bytes
// of a single-byte code page exactly as the file stores them, or UTF-8 for
// text the file stores as Unicode; empty when the file has no such field
// or leaves it empty (an empty name would make a nameless artist).
struct KcTagValues {
    QByteArray title;
    QByteArray artist;
    QByteArray album;
    QByteArray albumArtist;
    QByteArray composer;
    QByteArray genre;
    QByteArray comment;
    QByteArray lyrics;
    int year = 0;
    int trackNumber = 0;
    int diskNumber = 0;
    // Whole seconds, rounded up (2.5 s counts as 3).
    int length = 0;
    int bitRate = 0; // kilobits per second
    int sampleRate = 0;
    int channels = 0;
    // The encoded front cover (or the first picture), empty when none.
    QByteArray cover;
};

#endif // KCTAGVALUES_H
