#ifndef KCMOUNTTABLE_H
#define KCMOUNTTABLE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Finds the mount a path lies on by the mount table alone (the lines of
// /proc/self/mountinfo): the longest mount point that is the path or one of
// its folders. The path itself is never touched, so a path on a mount that
// does not answer is placed as fast as any other. Symbolic links are not
// followed: a path through a link counts on the mount the link lies on.
class KcMountTable
{
public:
    // mountInfo: the text of a mountinfo file; lines it cannot read are
    // left out.
    explicit KcMountTable(const QByteArray &mountInfo);

    // The mount point of an absolute path, cleaned first; empty for a
    // relative path or when no mount holds it.
    QString mountOf(const QString &path) const;

    // mountOf by the process's own table, read again only when the kernel
    // tells it changed. Any thread.
    static QString mountInProcess(const QString &path);

private:
    QStringList points; // longest first
};

#endif // KCMOUNTTABLE_H
