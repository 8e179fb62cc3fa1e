#ifndef QARCHIVEFILEINFO_H
#define QARCHIVEFILEINFO_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The description of one archive entry as the archive's directory holds it.
struct QArchiveFileInfo {
    QString name;
    quint16 versionMadeBy = 0;
    quint16 versionNeeded = 0;
    quint16 flags = 0;
    quint16 method = 0;
    QDateTime dateTime;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint32 diskNumberStart = 0;
    quint16 internalAttr = 0;
    quint32 externalAttr = 0;
    QString comment;
    QByteArray extra;
};

#endif // QARCHIVEFILEINFO_H
