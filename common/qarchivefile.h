#ifndef QARCHIVEFILE_H
#define QARCHIVEFILE_H

#include <QIODevice>
#include <QString>

class QArchiveNewFileInfo;
class QZipArchive;

// One entry of an archive as a sequential QIODevice, read or written. A file
// either uses an archive its caller opened and keeps, or (internal) opens and
// owns one by itself for reading a named entry. Failures answer false or -1
// with a warning, or with a code in getLastError() (the archive codes) that
// also sets errorString() to "LibPack API error <code>".
class QArchiveFile : public QIODevice
{
    Q_OBJECT

public:
    explicit QArchiveFile(QObject *parent = nullptr);

    // Starts a new entry described by info; the method, level, window bits,
    // memory level and strategy are those of zlib's deflate.
    virtual bool open(OpenMode mode, const QArchiveNewFileInfo &info, const char *password = nullptr,
                      ulong crc = 0, int method = 8, int level = -1, bool raw = false, int windowBits = -15,
                      int memLevel = 8, int strategy = 0) = 0;
    // Opens the entry for reading; method and level (may be null) receive
    // the entry's compression; raw reads the compressed bytes.
    virtual bool open(OpenMode mode, int *method, int *level, bool raw, const char *password = nullptr) = 0;
    virtual bool open(OpenMode mode, const char *password);
    virtual qint64 compressedSize() = 0;
    virtual qint64 uncompressedSize() = 0;

    bool isSequential() const override { return true; }
    bool open(OpenMode mode) override;

    int getLastError() const { return lastError; }

    // True for an existing file that starts with "PK", or for a missing one
    // whose name ends with ".zip" or ".skin" (any case).
    static bool isSupportedFirmat(const QString &fileName);

protected:
    void setLastError(int code);

    QZipArchive *archive = nullptr;
    QString entryName;
    int caseSensitivity = 0;
    bool raw = false;
    qint64 writePos = 0;
    qint64 rawUncompressedSize = 0;
    ulong rawCrc = 0;
    bool internal = false;
    int lastError = 0;
};

#endif // QARCHIVEFILE_H
