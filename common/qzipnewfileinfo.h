#ifndef QZIPNEWFILEINFO_H
#define QZIPNEWFILEINFO_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "common/qarchivenewfileinfo.h"

// A new zip entry: its name, time stamp (now unless changed), attributes,
// comment and extra fields. uncompressedSize is only read for raw writes.
class QZipNewFileInfo : public QArchiveNewFileInfo
{
    Q_OBJECT

public:
    explicit QZipNewFileInfo(const QString &name = QString(), QObject *parent = nullptr);

    QString name;
    QDateTime dateTime;
    quint16 internalAttr = 0;
    quint32 externalAttr = 0;
    QString comment;
    QByteArray extraLocal;
    QByteArray extraGlobal;
    qint64 uncompressedSize = 0;
};

#endif // QZIPNEWFILEINFO_H
