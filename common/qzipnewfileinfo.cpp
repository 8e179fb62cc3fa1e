#include "common/qzipnewfileinfo.h"

QZipNewFileInfo::QZipNewFileInfo(const QString &name, QObject *parent)
    : QArchiveNewFileInfo(parent), name(name), dateTime(QDateTime::currentDateTime())
{
}
