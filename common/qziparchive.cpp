/*
 * Drives minizip to read and write zip archives and turns its results into the archive codes.
 * open() fills either reader or writer and sets mode, which the public calls test before a handle
 * is used. For reading, open() also walks the whole directory once through moveTo(), which keeps
 * hasCurrentFile and lastError in line with the library's position. close() gives up the handle
 * and returns mode to mdNotOpen, after which the object can be opened again.
 */
#include "common/qziparchive.h"

#include "common/kccommonlog.h"

#include <QFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "common/kcsystemfunctions.h"
#include "common/qarchivefileinfo.h"

QZipArchive::QZipArchive(const QString &givenArchiveName, QObject *parent)
    : QArchive(givenArchiveName, parent)
{
}

QZipArchive::~QZipArchive()
{
    // close() warns when nothing is open, so an archive that never opened or is already closed
    // skips it.
    if (mode != mdNotOpen)
        close();
}

int QZipArchive::fromLibraryCode(int code)
{
    // Results of the writing calls pass through here too: ZIP_OK is 0 like UNZ_OK, and the error
    // codes both libraries define have equal values. A code without a case, such as zlib's
    // Z_DATA_ERROR, becomes -5.
    switch (code) {
    case UNZ_OK:
        return 0;
    case UNZ_END_OF_LIST_OF_FILE:
        return -2;
    case UNZ_ERRNO:
        return -3;
    case UNZ_BADZIPFILE:
        return -6;
    case UNZ_INTERNALERROR:
        return -7;
    case UNZ_CRCERROR:
        return -8;
    default:
        return -5;
    }
}

bool QZipArchive::open(int givenMode)
{
    return open(givenMode, nullptr);
}

bool QZipArchive::open(int newMode, zlib_filefunc_def *ioapi)
{
    if (!QArchive::open(newMode))
        return false;
    const QByteArray name = QFile::encodeName(archiveName);
    if (newMode == mdUnpack) {
        reader = KcUnzipHandle(ioapi ? unzOpen2(name.constData(), ioapi) : unzOpen64(name.constData()));
        if (!reader) {
            qCWarning(lcCommon, "QZipArchive::open(): unable to open %s for reading",
                      qPrintable(archiveName));
            lastError = -1;
            return false;
        }
        // mode has to be set before the check, because goToFirstFile() and getCurrentFileName()
        // refuse to work in any other mode.
        mode = mdUnpack;
        hasCurrentFile = false;
        if (!checkEntryNames()) {
            const int code = lastError;
            // A refused archive goes back to mdNotOpen, so that a later open() is not turned away
            // as already opened; the code found by the check stays for the caller.
            reader.close();
            mode = mdNotOpen;
            hasCurrentFile = false;
            lastError = code;
            return false;
        }
        // An opened archive starts with no entry selected; the caller picks one with
        // goToFirstFile() or setCurrentFile().
        hasCurrentFile = false;
        return true;
    }
    if (newMode == mdCreate || newMode == mdAppend || newMode == mdAdd) {
        const int append = newMode == mdCreate   ? APPEND_STATUS_CREATE
                           : newMode == mdAppend ? APPEND_STATUS_CREATEAFTER
                                                 : APPEND_STATUS_ADDINZIP;
        writer = KcZipWriterHandle(ioapi ? zipOpen2(name.constData(), append, nullptr, ioapi)
                                         : zipOpen64(name.constData(), append));
        if (!writer) {
            qCWarning(lcCommon, "QZipArchive::open(): unable to open %s for writing",
                      qPrintable(archiveName));
            lastError = -1;
            return false;
        }
        mode = newMode;
        return true;
    }
    qCWarning(lcCommon, "QZipArchive::open(): unknown mode: %d", newMode);
    return false;
}

// Reads every name of the directory once, so that a damaged directory or an
// entry that would escape its folder refuses the whole archive.
bool QZipArchive::checkEntryNames()
{
    // The moves and getCurrentFileName() each clear lastError, so it is tested before the loop
    // goes on. An empty directory ends the loop at once with code 0 and passes.
    for (bool more = goToFirstFile(); more; more = goToNextFile()) {
        const QString name = getCurrentFileName();
        if (lastError != 0)
            break;
        if (!isSafeRelativePath(name)) {
            qCWarning(lcCommon, "QZipArchive::open(): unsafe entry name \"%s\" in %s", qPrintable(name),
                      qPrintable(archiveName));
            lastError = -6;
            return false;
        }
    }
    // moveTo() answers false both at the end of the list and on a failure; lastError is what tells
    // them apart.
    if (lastError != 0) {
        qCWarning(lcCommon, "QZipArchive::open(): damaged entry list in %s", qPrintable(archiveName));
        return false;
    }
    return true;
}

bool QZipArchive::close()
{
    QArchive::close();
    int result = UNZ_OK;
    if (mode == mdNotOpen) {
        qCWarning(lcCommon, "QZipArchive::close(): ZIP is not open");
        return false;
    }
    if (mode == mdUnpack) {
        result = reader.close();
    } else {
        // The encoded bytes live in a local because the writer gets a pointer into them. An empty
        // comment is passed as null.
        const QByteArray bytes = encodeComment(comment);
        result = writer.close(comment.isEmpty() ? nullptr : bytes.constData());
    }
    mode = mdNotOpen;
    hasCurrentFile = false;
    lastError = fromLibraryCode(result);
    return lastError == 0;
}

int QZipArchive::getEntriesCount()
{
    lastError = 0;
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QZipArchive::getEntriesCount(): ZIP is not open in mdUnpack mode");
        return -7;
    }
    unz_global_info64 info;
    const int result = unzGetGlobalInfo64(reader.get(), &info);
    if (result != UNZ_OK) {
        lastError = fromLibraryCode(result);
        return lastError;
    }
    // The count is 64 bits wide and the answer an int: a value above INT_MAX is capped, so that it
    // cannot turn negative and read as an error code.
    return int(qMin<ZPOS64_T>(info.number_entry, INT_MAX));
}

QString QZipArchive::getComment()
{
    lastError = 0;
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QZipArchive::getComment(): ZIP is not open in mdUnpack mode");
        return QString();
    }
    unz_global_info64 info;
    int result = unzGetGlobalInfo64(reader.get(), &info);
    if (result != UNZ_OK) {
        lastError = fromLibraryCode(result);
        return QString();
    }
    // One byte more than the comment, for the terminator the library adds when there is room. A
    // 5-byte comment gets a 6-byte buffer, the call answers 5, and truncate(5) drops the
    // terminator again.
    QByteArray bytes(int(info.size_comment) + 1, '\0');
    result = unzGetGlobalComment(reader.get(), bytes.data(), uLong(bytes.size()));
    if (result < 0) {
        lastError = fromLibraryCode(result);
        return QString();
    }
    bytes.truncate(result);
    return decodeComment(bytes);
}

bool QZipArchive::moveTo(bool first)
{
    // The old selection is dropped first, so a move that fails or runs off the end leaves nothing
    // selected.
    lastError = 0;
    hasCurrentFile = false;
    int result;
    if (first) {
        // The library cannot go to the first entry of an empty directory.
        unz_global_info64 info;
        result = unzGetGlobalInfo64(reader.get(), &info);
        if (result == UNZ_OK && info.number_entry == 0)
            return false;
        if (result == UNZ_OK)
            result = unzGoToFirstFile(reader.get());
    } else {
        result = unzGoToNextFile(reader.get());
    }
    // Running off the end is not an error: the answer is false with lastError still 0, instead of
    // the -2 that fromLibraryCode() would give. The loops in setCurrentFile() and
    // checkEntryNames() depend on this.
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return false;
    lastError = fromLibraryCode(result);
    hasCurrentFile = lastError == 0;
    return hasCurrentFile;
}

bool QZipArchive::goToFirstFile()
{
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QZipArchive::goToFirstFile(): ZIP is not open in mdUnpack mode");
        return false;
    }
    return moveTo(true);
}

bool QZipArchive::goToNextFile()
{
    // Answers false without a warning; goToFirstFile() is the step of a walk that reports a wrong
    // mode.
    if (mode != mdUnpack)
        return false;
    return moveTo(false);
}

bool QZipArchive::getCurrentFileInfo(QArchiveFileInfo *info)
{
    lastError = 0;
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QZipArchive::getCurrentFileInfo(): ZIP is not open in mdUnpack mode");
        return false;
    }
    // lastError stays 0 here, so false without a code means that nothing is selected or info is
    // null.
    if (!hasCurrentFile || !info)
        return false;
    unz_file_info64 raw;
    // The first pass gives no buffers and only fetches the fixed record, which holds the three
    // lengths needed below.
    int result = unzGetCurrentFileInfo64(reader.get(), &raw, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        lastError = fromLibraryCode(result);
        return false;
    }
    // Buffers sized from the directory record, so names of any length fit.
    QByteArray name(int(raw.size_filename), '\0');
    QByteArray extra(int(raw.size_file_extra), '\0');
    QByteArray rawComment(int(raw.size_file_comment), '\0');
    // The second pass fills the buffers. They have no room for a terminator and need none, since
    // each QByteArray carries its own length.
    result = unzGetCurrentFileInfo64(reader.get(), nullptr, name.data(), uLong(name.size()), extra.data(),
                                     uLong(extra.size()), rawComment.data(), uLong(rawComment.size()));
    if (result != UNZ_OK) {
        lastError = fromLibraryCode(result);
        return false;
    }
    // The caller's struct is written only from here on, so a failed read leaves it as it was.
    info->name = decodeName(name);
    info->versionMadeBy = quint16(raw.version);
    info->versionNeeded = quint16(raw.version_needed);
    info->flags = quint16(raw.flag);
    info->method = quint16(raw.compression_method);
    // minizip counts months from 0 and QDate from 1, so tm_mon 0 becomes January; the year is the
    // full number and needs no offset.
    info->dateTime =
        QDateTime(QDate(int(raw.tmu_date.tm_year), int(raw.tmu_date.tm_mon) + 1, int(raw.tmu_date.tm_mday)),
                  QTime(int(raw.tmu_date.tm_hour), int(raw.tmu_date.tm_min), int(raw.tmu_date.tm_sec)));
    info->crc = quint32(raw.crc);
    info->compressedSize = raw.compressed_size;
    info->uncompressedSize = raw.uncompressed_size;
    info->diskNumberStart = quint32(raw.disk_num_start);
    info->internalAttr = quint16(raw.internal_fa);
    info->externalAttr = quint32(raw.external_fa);
    info->comment = decodeComment(rawComment);
    info->extra = extra;
    return true;
}

QString QZipArchive::getCurrentFileName()
{
    lastError = 0;
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QZipArchive::getCurrentFileName(): ZIP is not open in mdUnpack mode");
        return QString();
    }
    // A null name with code 0 means no selection, while a library failure also sets lastError;
    // callers have to look at the code to tell the two apart.
    if (!hasCurrentFile)
        return QString();
    unz_file_info64 raw;
    int result = unzGetCurrentFileInfo64(reader.get(), &raw, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        lastError = fromLibraryCode(result);
        return QString();
    }
    QByteArray name(int(raw.size_filename), '\0');
    // An empty name has no bytes to fetch, so the second call is skipped.
    if (!name.isEmpty()) {
        result = unzGetCurrentFileInfo64(reader.get(), nullptr, name.data(), uLong(name.size()), nullptr, 0,
                                         nullptr, 0);
        if (result != UNZ_OK) {
            lastError = fromLibraryCode(result);
            return QString();
        }
    }
    return decodeName(name);
}
