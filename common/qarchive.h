#ifndef QARCHIVE_H
#define QARCHIVE_H

#include <QObject>
#include <QString>

class QTextCodec;
struct QArchiveFileInfo;

// An archive of named entries, opened in one mode at a time. Failures answer
// false or a negative number and leave a code in getLastError():
//   0 success, -1 no handle when opening, -2 end of the entry list,
//   -3 input/output error, -5 any other failure (also a looked-up name
//   longer than 256 characters), -6 bad archive, -7 internal error,
//   -8 CRC error.
// Misuse (a call in the wrong mode) is reported on the warning output.
// One thread at a time.
class QArchive : public QObject
{
    Q_OBJECT

public:
    enum Mode { mdNotOpen = 0, mdUnpack = 1, mdCreate = 2, mdAppend = 3, mdAdd = 4 };

    QArchive(const QString &archiveName, QObject *parent = nullptr);

    // Convert entry names and comments; the locale's codec unless the owner
    // replaces them before opening. A null codec reads and writes the local
    // 8-bit encoding.
    QTextCodec *fileNameCodec;
    QTextCodec *commentCodec;
    // Written as the archive comment when an archive being created closes.
    QString comment;

    virtual bool open(int mode);
    virtual bool close();
    virtual int getEntriesCount() = 0;
    virtual QString getComment() = 0;
    virtual bool goToFirstFile() = 0;
    virtual bool goToNextFile() = 0;
    virtual bool getCurrentFileInfo(QArchiveFileInfo *info) = 0;
    virtual QString getCurrentFileName() = 0;

    // Selects the entry called name: cs 1 compares exactly, any other value
    // compares lower-cased names. A null name deselects and succeeds. Only in
    // mdUnpack mode.
    bool setCurrentFile(const QString &name, int cs);

    QString getArchiveName() const { return archiveName; }
    int getMode() const { return mode; }
    int getLastError() const { return lastError; }
    bool isCurrentFileSelected() const { return hasCurrentFile; }

protected:
    QString decodeName(const QByteArray &bytes) const;
    QByteArray encodeName(const QString &text) const;
    QString decodeComment(const QByteArray &bytes) const;
    QByteArray encodeComment(const QString &text) const;

    QString archiveName;
    int mode = mdNotOpen;
    bool hasCurrentFile = false;
    int lastError = 0;
};

#endif // QARCHIVE_H
