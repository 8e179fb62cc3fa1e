/*
 * Presents one zip entry as a QIODevice on top of the minizip handles of a QZipArchive. An open()
 * that succeeds has opened the entry in the library and calls setOpenMode() last, so a failed one
 * leaves the device closed; QIODevice then drives readData() or writeData() until close() ends the
 * entry. An internal file opens and closes its own archive around the entry, while otherwise the
 * caller's archive must already be open in a fitting mode. A library handle works on one entry at
 * a time, so files sharing an archive have to take turns.
 */
#include "common/qzipfile.h"

#include "common/kccommonlog.h"

#include <climits>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "common/qziparchive.h"
#include "common/qzipnewfileinfo.h"

QZipFile::QZipFile(const QString &archiveName, const QString &givenEntryName, int givenCaseSensitivity,
                   QObject *parent)
    : QArchiveFile(parent)
{
    this->entryName = givenEntryName;
    this->caseSensitivity = givenCaseSensitivity;
    internal = true;
    // The archive is a child of this object and is deleted with it. For an unsupported file it
    // stays null, and open() then refuses.
    if (isSupportedFirmat(archiveName))
        archive = new QZipArchive(archiveName, this);
}

QZipFile::QZipFile(QZipArchive *givenArchive, QObject *parent) : QArchiveFile(parent)
{
    // Only the pointer is kept and internal stays false: the caller owns the archive and must keep
    // it alive while this file is in use, since even close() asks it for its mode.
    this->archive = givenArchive;
}

QZipFile::~QZipFile()
{
    // The entry has to be ended here: an internal archive is a child object, which the QObject
    // destructor deletes after this body has run.
    if (isOpen())
        close();
}

bool QZipFile::open(OpenMode mode, int *method, int *level, bool givenRaw, const char *password)
{
    setLastError(0);
    if (isOpen()) {
        qCWarning(lcCommon, "QZipFile::open(): already opened");
        return false;
    }
    if (mode & Unbuffered) {
        qCWarning(lcCommon, "QZipFile::open(): Unbuffered mode is not supported");
        return false;
    }
    // ReadOnly is 1 and WriteOnly is 2, so ReadWrite (3) carries both bits and is refused: an
    // entry is either read or written.
    if (!(mode & ReadOnly) || (mode & WriteOnly)) {
        qCWarning(lcCommon, "QZipFile::open(): open mode %d not supported by this function", int(mode));
        return false;
    }
    if (!archive) {
        qCWarning(lcCommon, "QZipFile::open(): zip is NULL");
        return false;
    }
    if (internal) {
        if (!archive->open(QArchive::mdUnpack)) {
            setLastError(archive->getLastError());
            return false;
        }
        if (!archive->setCurrentFile(entryName, caseSensitivity)) {
            // The code is fetched before close(), which overwrites the archive's lastError.
            const int code = archive->getLastError();
            archive->close();
            setLastError(code);
            // Code 0 means that the directory was read without trouble and the name is not in it.
            // setLastError(0) leaves the error text empty, so a text is set by hand.
            if (code == 0) {
                qCWarning(lcCommon, "QZipFile::open(): no entry \"%s\" in %s", qPrintable(entryName),
                          qPrintable(archive->getArchiveName()));
                setErrorString(tr("No entry %1 in the archive").arg(entryName));
            }
            return false;
        }
    } else {
        if (archive->getMode() != QArchive::mdUnpack) {
            qCWarning(lcCommon, "QZipFile::open(): file open mode %d incompatible with ZIP open mode %d",
                      int(mode), archive->getMode());
            return false;
        }
        if (!archive->isCurrentFileSelected()) {
            qCWarning(lcCommon, "QZipFile::open(): zip does not have current file");
            return false;
        }
    }
    const int result = unzOpenCurrentFile3(archive->reader.get(), method, level, givenRaw ? 1 : 0, password);
    if (result != UNZ_OK) {
        // An internal archive must not stay open after a failure, or the next open() would be
        // refused as already opened. A caller's archive is left alone.
        closeInternalArchive();
        setLastError(QZipArchive::fromLibraryCode(result));
        return false;
    }
    this->raw = givenRaw;
    setOpenMode(mode);
    return true;
}

bool QZipFile::open(OpenMode mode, const QArchiveNewFileInfo &info, const char *password, ulong crc,
                    int method, int level, bool givenRaw, int windowBits, int memLevel, int strategy)
{
    setLastError(0);
    if (isOpen()) {
        qCWarning(lcCommon, "QZipFile::open(): already opened");
        return false;
    }
    if (!(mode & WriteOnly) || (mode & ReadOnly)) {
        qCWarning(lcCommon, "QZipFile::open(): open mode %d not supported by this function", int(mode));
        return false;
    }
    if (internal) {
        qCWarning(lcCommon, "QZipFile::open(): write mode is incompatible with internal QZipFile approach");
        return false;
    }
    if (!archive) {
        qCWarning(lcCommon, "QZipFile::open(): zip is NULL");
        return false;
    }
    const int archiveMode = archive->getMode();
    if (archiveMode != QArchive::mdCreate && archiveMode != QArchive::mdAppend &&
        archiveMode != QArchive::mdAdd) {
        qCWarning(lcCommon, "QZipFile::open(): file open mode %d incompatible with ZIP open mode %d",
                  int(mode), archiveMode);
        return false;
    }
    const auto *zipInfo = qobject_cast<const QZipNewFileInfo *>(&info);
    if (!zipInfo) {
        qCWarning(lcCommon, "QZipFile::open(): incomplete zip info to create file");
        return false;
    }

    zip_fileinfo fileInfo = {};
    const QDate date = zipInfo->dateTime.date();
    const QTime time = zipInfo->dateTime.time();
    fileInfo.tmz_date.tm_sec = uInt(time.second());
    fileInfo.tmz_date.tm_min = uInt(time.minute());
    fileInfo.tmz_date.tm_hour = uInt(time.hour());
    fileInfo.tmz_date.tm_mday = uInt(date.day());
    // QDate counts months from 1 and minizip from 0, so March (3) is stored as 2.
    fileInfo.tmz_date.tm_mon = uInt(date.month() - 1);
    fileInfo.tmz_date.tm_year = uInt(date.year());
    // With dosDate 0 the library builds the entry's time stamp from tmz_date; any other value
    // would take its place.
    fileInfo.dosDate = 0;
    fileInfo.internal_fa = zipInfo->internalAttr;
    fileInfo.external_fa = zipInfo->externalAttr;

    // Both encoded strings are kept in locals so that the pointers handed to the library stay
    // valid during the call.
    const QByteArray name = archive->encodeName(zipInfo->name);
    const QByteArray comment = archive->encodeComment(zipInfo->comment);
    const int result = zipOpenNewFileInZip3(
        archive->writer.get(), name.constData(), &fileInfo, zipInfo->extraLocal.constData(),
        uInt(zipInfo->extraLocal.size()), zipInfo->extraGlobal.constData(), uInt(zipInfo->extraGlobal.size()),
        comment.isEmpty() ? nullptr : comment.constData(), method, level, givenRaw ? 1 : 0, windowBits,
        memLevel, strategy, password, crc);
    if (result != ZIP_OK) {
        setLastError(QZipArchive::fromLibraryCode(result));
        return false;
    }
    writePos = 0;
    this->raw = givenRaw;
    // Raw data arrives already compressed, so the library cannot work out the original size and
    // CRC itself. The caller's values are kept until close() hands them over.
    if (givenRaw) {
        rawCrc = crc;
        rawUncompressedSize = zipInfo->uncompressedSize;
    }
    setOpenMode(mode);
    return true;
}

void QZipFile::close()
{
    if (!isOpen()) {
        qCWarning(lcCommon, "QZipFile::close(): file isn't open");
        return;
    }
    int result = UNZ_OK;
    // When the caller has closed the archive first, there is no handle left to end the entry with;
    // the device itself is still closed below.
    if (archive && archive->getMode() != QArchive::mdNotOpen) {
        // openMode() has to be read before QIODevice::close() resets it. For an entry read to its
        // end, the library compares the CRC at this point, so a mismatch (-8) comes out of close()
        // and not out of a read.
        if (openMode() & ReadOnly)
            result = unzCloseCurrentFile(archive->reader.get());
        else if (raw)
            result = zipCloseFileInZipRaw(archive->writer.get(), uLong(rawUncompressedSize), rawCrc);
        else
            result = zipCloseFileInZip(archive->writer.get());
    }
    QIODevice::close();
    int code = QZipArchive::fromLibraryCode(result);
    // The internal archive goes after its entry. An error from the entry is kept, and the
    // archive's own code counts only when the entry ended well.
    if (internal && archive && archive->getMode() != QArchive::mdNotOpen) {
        archive->close();
        if (code == 0)
            code = archive->getLastError();
    }
    // This must follow QIODevice::close(), which clears the error string.
    setLastError(code);
    if (code != 0)
        qCWarning(lcCommon, "QZipFile::close(): %s", qPrintable(errorString()));
}

void QZipFile::closeInternalArchive()
{
    // archive must not be null here; the reading open() has checked that before it calls.
    if (internal && archive->getMode() != QArchive::mdNotOpen)
        archive->close();
}

qint64 QZipFile::pos() const
{
    if (!archive) {
        qCWarning(lcCommon, "QZipFile::pos(): call setArchiveName() or setArchive() first");
        return -1;
    }
    if (!isOpen()) {
        qCWarning(lcCommon, "QZipFile::pos(): file is not open");
        return -1;
    }
    // The library counts the bytes it has delivered, including those still waiting in QIODevice's
    // buffer. With 16384 delivered and 16284 buffered, the reader is at 100.
    if (openMode() & ReadOnly)
        return qint64(unztell64(archive->reader.get())) - QIODevice::bytesAvailable();
    return writePos;
}

bool QZipFile::atEnd() const
{
    if (!archive) {
        qCWarning(lcCommon, "QZipFile::atEnd(): call setArchiveName() or setArchive() first");
        return false;
    }
    if (!isOpen()) {
        qCWarning(lcCommon, "QZipFile::atEnd(): file is not open");
        return false;
    }
    // The library can be at its end while QIODevice still holds unread bytes, so both must be
    // finished. Comparing with 1 keeps a negative library code from counting as the end.
    if (openMode() & ReadOnly)
        return QIODevice::bytesAvailable() == 0 && unzeof(archive->reader.get()) == 1;
    // A file being written is at its end by definition, as entries only grow.
    return true;
}

qint64 QZipFile::compressedSize()
{
    return currentEntrySize(true);
}

qint64 QZipFile::uncompressedSize()
{
    return currentEntrySize(false);
}

qint64 QZipFile::currentEntrySize(bool compressed)
{
    // The file need not be open, only its archive. The size is that of the archive's current
    // entry, so moving a shared archive to another entry changes the answer.
    if (!archive || archive->getMode() != QArchive::mdUnpack)
        return -1;
    unz_file_info64 info;
    const int result =
        unzGetCurrentFileInfo64(archive->reader.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        setLastError(QZipArchive::fromLibraryCode(result));
        return -1;
    }
    return qint64(compressed ? info.compressed_size : info.uncompressed_size);
}

qint64 QZipFile::readData(char *data, qint64 maxSize)
{
    if (!archive || archive->getMode() != QArchive::mdUnpack)
        return -1;
    // The library returns the count as an int, so one call asks for INT_MAX bytes at most: a
    // request for 3000000000 is cut to 2147483647. A short answer is fine, and 0 at the end of the
    // entry is passed on as it is.
    const int result =
        unzReadCurrentFile(archive->reader.get(), data, unsigned(qMin<qint64>(maxSize, INT_MAX)));
    if (result < 0) {
        setLastError(QZipArchive::fromLibraryCode(result));
        qCWarning(lcCommon, "QZipFile::readData(): %s", qPrintable(errorString()));
        return -1;
    }
    return result;
}

qint64 QZipFile::writeData(const char *data, qint64 size)
{
    if (!archive || archive->getMode() == QArchive::mdNotOpen || archive->getMode() == QArchive::mdUnpack)
        return -1;
    qint64 written = 0;
    while (written < size) {
        // The library takes an unsigned length, so large blocks go out in pieces: 5000000000 bytes
        // become two of 2147483647 and one of 705032706. A size of 0 skips the loop and answers 0.
        const unsigned chunk = unsigned(qMin<qint64>(size - written, INT_MAX));
        const int result = zipWriteInFileInZip(archive->writer.get(), data + written, chunk);
        // On a failure the whole call answers -1 and writePos does not move, though earlier pieces
        // of the block have already gone to the library.
        if (result != ZIP_OK) {
            setLastError(QZipArchive::fromLibraryCode(result));
            return -1;
        }
        written += chunk;
    }
    writePos += written;
    return written;
}
