/*
 * Funnels open(mode) through open(mode, password) into the derived class's five-argument reading
 * open(), recognises zip files and keeps the error code and text in step.
 */
#include "common/qarchivefile.h"

#include "common/kccommonlog.h"

#include <QFile>

QArchiveFile::QArchiveFile(QObject *parent) : QIODevice(parent) {}

bool QArchiveFile::open(OpenMode mode, const char *password)
{
    return open(mode, nullptr, nullptr, false, password);
}

bool QArchiveFile::open(OpenMode mode)
{
    return open(mode, static_cast<const char *>(nullptr));
}

bool QArchiveFile::isSupportedFirmat(const QString &fileName)
{
    QFile file(fileName);
    // An existing file is judged by its content alone: a ".zip" starting with "Ra" is refused.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcCommon, "QArchiveFile::isSupportedFirmat(const QString&): unable open file!");
            return false;
        }
        return file.read(2) == "PK";
    }
    if (fileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".skin"), Qt::CaseInsensitive))
        return true;
    qCWarning(lcCommon, "QArchiveFile::QArchiveFile(): only ZIP archives supported for now");
    return false;
}

void QArchiveFile::setLastError(int code)
{
    lastError = code;
    // Code 0 also clears the text, so no message from an earlier failure lingers.
    setErrorString(code != 0 ? tr("LibPack API error %1").arg(code) : QString());
}
