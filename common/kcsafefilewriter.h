#ifndef KCSAFEFILEWRITER_H
#define KCSAFEFILEWRITER_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes a user's file so that a failure never costs the file that was
// there: the bytes go to a temporary file beside it, every write and the
// flush to the disk are checked, and only a complete file replaces the old
// one. A full disk, a missing folder or a refused flush leaves the previous
// file as it was and writes one warning naming the file and the reason.
//
// Any thread may call these; they block on the disk. A write on a QThread
// whose interruption was requested stops between slices of a large file or
// before the flush: the previous file stays, nothing is logged, and the
// answer is false.
class KcSafeFileWriter
{
public:
    // Replaces path with bytes. permissions, when given, are the new file's
    // from its first byte on (else an existing file's are kept). False on
    // any failure. With failure given, the reason of a failure (the system's
    // error text) goes there instead of to the log, for a caller that tells
    // of it itself.
    static bool write(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {},
                      QString *failure = nullptr);
    // Flushes the complete file temporary to the disk and renames it over
    // path. On failure temporary is removed and path kept. False on any
    // failure.
    static bool replace(const QString &temporary, const QString &path);

private:
    static void warn(const QString &path, const QString &reason);
};

#endif // KCSAFEFILEWRITER_H
