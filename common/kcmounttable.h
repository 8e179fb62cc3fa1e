#ifndef KCMOUNTTABLE_H
#define KCMOUNTTABLE_H

#include <QByteArray>
#include <QList>
#include <QString>

// Finds the mount a path lies on by the mount table (the lines of
// /proc/self/mountinfo): the longest mount point that is the path or one of
// its folders.
//
// mountOf() goes by the path's text alone and never touches it. realMountOf()
// follows the symbolic links on the way (a music folder's link to a share
// lies on the share, not on the disk that holds the link), but reads a link
// (lstat, readlink) only where it lies on a local disk's file system: on a
// network share, a FUSE mount or a file system of a type it does not know,
// which may not answer, nothing is touched and the rest of the path counts
// on that mount. A link that cannot be read, a name that is missing and a
// chain of more than 40 links end the following there.
//
// Any thread. realMountOf() may wait for a local disk, never for a share.
class KcMountTable
{
public:
    // mountInfo: the text of a mountinfo file; lines it cannot read are
    // left out.
    explicit KcMountTable(const QByteArray &mountInfo);

    // The mount point of an absolute path, cleaned first; empty for a
    // relative path or when no mount holds it.
    QString mountOf(const QString &path) const;
    // The mount point of the absolute path with links followed as above;
    // empty for a relative path or when no mount holds it.
    QString realMountOf(const QString &path) const;

    // realMountOf by the process's own table, read again only when the
    // kernel tells it changed.
    static QString mountInProcess(const QString &path);

private:
    struct Point {
        QString path;
        // Whether its file system is a local disk's, whose links are read.
        bool local = false;
    };
    // The point of a clean absolute path; null when none holds it.
    const Point *pointOf(const QString &clean) const;

    QList<Point> points; // longest first
};

#endif // KCMOUNTTABLE_H
