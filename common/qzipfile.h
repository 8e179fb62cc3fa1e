#ifndef QZIPFILE_H
#define QZIPFILE_H

#include "common/qarchivefile.h"

// One entry of a zip archive. The first constructor reads the entry called
// entryName of the archive file archiveName, opening and closing the archive
// by itself (cs 1 compares names exactly, other values ignore case); a file
// that is not a zip archive leaves it without an archive, and every open
// then fails with "QZipFile::open(): zip is NULL". The second constructor
// reads the current entry of, or writes new entries into, an archive that
// the caller opened and keeps open while this file is open.
class QZipFile : public QArchiveFile
{
    Q_OBJECT

public:
    QZipFile(const QString &archiveName, const QString &entryName, int caseSensitivity,
             QObject *parent = nullptr);
    explicit QZipFile(QZipArchive *archive, QObject *parent = nullptr);
    ~QZipFile() override;

    using QArchiveFile::open;
    bool open(OpenMode mode, const QArchiveNewFileInfo &info, const char *password = nullptr, ulong crc = 0,
              int method = 8, int level = -1, bool raw = false, int windowBits = -15, int memLevel = 8,
              int strategy = 0) override;
    bool open(OpenMode mode, int *method, int *level, bool raw, const char *password = nullptr) override;
    qint64 compressedSize() override;
    qint64 uncompressedSize() override;

    // Finishes the entry. The device is closed afterwards even when the
    // library reports an error (a CRC mismatch of a read entry, a failed
    // write); getLastError() then holds the code.
    void close() override;
    qint64 pos() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void closeInternalArchive();
    // The current entry's compressed or uncompressed size; -1 without an
    // archive in mdUnpack mode or on a library error.
    qint64 currentEntrySize(bool compressed);
};

#endif // QZIPFILE_H
