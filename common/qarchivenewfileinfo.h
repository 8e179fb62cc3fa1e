#ifndef QARCHIVENEWFILEINFO_H
#define QARCHIVENEWFILEINFO_H

#include <QObject>

// The description of an entry to be written; each archive format derives its
// own. Writers check the kind they need with qobject_cast.
class QArchiveNewFileInfo : public QObject
{
    Q_OBJECT

public:
    explicit QArchiveNewFileInfo(QObject *parent = nullptr);
};

#endif // QARCHIVENEWFILEINFO_H
