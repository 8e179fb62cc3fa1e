#ifndef QZIPARCHIVE_H
#define QZIPARCHIVE_H

#include "common/kcunziphandle.h"
#include "common/kczipwriterhandle.h"
#include "common/qarchive.h"

struct zlib_filefunc_def_s;
typedef struct zlib_filefunc_def_s zlib_filefunc_def;

class QZipFile;

// A zip archive over minizip. mdUnpack reads; mdCreate writes a new file,
// mdAppend appends a zip to an existing file, mdAdd adds entries to an
// existing zip. Opening for reading refuses an archive whose entry list is
// damaged or that names an entry by an absolute path or with a ".."
// segment (warning, code -6). Destroying an open archive closes it.
class QZipArchive : public QArchive
{
    Q_OBJECT

public:
    QZipArchive(const QString &archiveName, QObject *parent = nullptr);
    ~QZipArchive() override;

    bool open(int mode) override;
    // ioapi null uses the library's own file functions.
    bool open(int mode, zlib_filefunc_def *ioapi);
    // Always leaves the archive closed; false when the library reported an
    // error while finishing it.
    bool close() override;
    int getEntriesCount() override;
    QString getComment() override;
    bool goToFirstFile() override;
    bool goToNextFile() override;
    bool getCurrentFileInfo(QArchiveFileInfo *info) override;
    QString getCurrentFileName() override;

    // The archive's code for a minizip result code.
    static int fromLibraryCode(int code);

private:
    friend class QZipFile;

    bool checkEntryNames();
    bool moveTo(bool first);

    KcUnzipHandle reader;
    KcZipWriterHandle writer;
};

#endif // QZIPARCHIVE_H
