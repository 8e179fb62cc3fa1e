/*
 * Stamps a new entry with the local time at construction.
 */
#include "common/qzipnewfileinfo.h"

QZipNewFileInfo::QZipNewFileInfo(const QString &givenName, QObject *parent)
    : QArchiveNewFileInfo(parent), name(givenName), dateTime(QDateTime::currentDateTime())
{
}
