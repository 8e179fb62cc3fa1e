/*
 * Holds the format-independent half of an archive: the mode guard, lookup by name and text
 * conversion. Lookup walks the entries through the virtual goToFirstFile(), goToNextFile() and
 * getCurrentFileName(), which share mode, hasCurrentFile and lastError with it. open() here only
 * guards; the derived class sets mode once its handle is ready.
 */
#include "common/qarchive.h"

#include "common/kccommonlog.h"

#include <QTextCodec>

namespace
{

const int maxLookupNameLength = 256;

QString decode(QTextCodec *codec, const QByteArray &bytes)
{
    return codec ? codec->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
}

QByteArray encode(QTextCodec *codec, const QString &text)
{
    return codec ? codec->fromUnicode(text) : text.toLocal8Bit();
}

} // namespace

QArchive::QArchive(const QString &givenArchiveName, QObject *parent)
    : QObject(parent), fileNameCodec(QTextCodec::codecForLocale()),
      commentCodec(QTextCodec::codecForLocale()), archiveName(givenArchiveName)
{
}

bool QArchive::open(int)
{
    lastError = 0;
    if (mode != mdNotOpen) {
        qCWarning(lcCommon, "QArchive::open(): archive already opened");
        return false;
    }
    return true;
}

bool QArchive::close()
{
    lastError = 0;
    return true;
}

bool QArchive::setCurrentFile(const QString &name, int cs)
{
    lastError = 0;
    if (mode != mdUnpack) {
        qCWarning(lcCommon, "QArchive::setCurrentFile(): archive is not open in mdUnpack mode");
        return false;
    }
    if (name.isNull()) {
        hasCurrentFile = false;
        return true;
    }
    // Length counts UTF-16 units: 256 passes, 257 answers -5 before any entry is read.
    if (name.size() > maxLookupNameLength) {
        lastError = -5;
        return false;
    }
    // With cs 0, "Main.INI" becomes "main.ini" and matches "MAIN.INI"; the first match in
    // directory order wins and stays selected.
    const QString wanted = cs == 1 ? name : name.toLower();
    for (bool more = goToFirstFile(); more; more = goToNextFile()) {
        const QString current = getCurrentFileName();
        // An unreadable name must not pass for a mismatch: the next move would clear lastError and
        // hide the damage.
        if (lastError != 0) {
            hasCurrentFile = false;
            return false;
        }
        if ((cs == 1 ? current : current.toLower()) == wanted)
            return true;
    }
    return hasCurrentFile;
}

QString QArchive::decodeName(const QByteArray &bytes) const
{
    return decode(fileNameCodec, bytes);
}

QByteArray QArchive::encodeName(const QString &text) const
{
    return encode(fileNameCodec, text);
}

QString QArchive::decodeComment(const QByteArray &bytes) const
{
    return decode(commentCodec, bytes);
}

QByteArray QArchive::encodeComment(const QString &text) const
{
    return encode(commentCodec, text);
}
