#ifndef KCLOCALFILENAME_H
#define KCLOCALFILENAME_H

#include <QByteArray>
#include <QString>

class QFile;
class QUrl;

// A local file name as the system holds it: bytes. Qt 6 reads every name as
// UTF-8 and turns each byte that is not UTF-8 into U+FFFD (QFile::decodeName)
// or leaves the file out (QDir), so such a file cannot be reached through a
// path that went through Qt. Here each such byte stays in the text as the
// lone surrogate U+DC80..U+DCFF, which no UTF-8 text can hold, so that
// encode(decode(bytes)) == bytes for every name; a name that is UTF-8 gives
// what QFile::decodeName gives.
//
// Every path that is handed to the system (open, stat, FFmpeg, TagLib) goes
// through encode(); every name read from it (readdir, argv, a dropped URL)
// through decode(). The functions are reentrant: any thread.
class KcLocalFileName
{
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(const QString &name);

    // The local file of a file: URL, its percent-encoded bytes decoded as
    // above; empty for other schemes.
    static QString fromUrl(const QUrl &url);

    // stat() of the encoded name, links followed.
    static bool exists(const QString &path);
    static bool isFile(const QString &path);
    static bool isDir(const QString &path);
    // The size in bytes, -1 when the file cannot be reached.
    static qint64 size(const QString &path);
    // Deletes the file; false when it could not be deleted.
    static bool remove(const QString &path);
    // Opens the file for reading through its encoded name; file keeps the
    // descriptor and closes it.
    static bool openForReading(QFile &file, const QString &path);
};

#endif // KCLOCALFILENAME_H
