#include "common/kcmounttable.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A mount point as the kernel writes it: space, tab, newline and backslash
// as three octal digits after a backslash.
QString unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

// File systems of local disks and of memory, whose links are read: a type
// not named here (network shares, FUSE, automount points) may not answer.
bool isLocalType(const QByteArray &type)
{
    static const QSet<QByteArray> local{
        "ext2",   "ext3",     "ext4",  "btrfs",   "xfs",     "f2fs",     "jfs",      "reiserfs", "zfs",
        "nilfs2", "bcachefs", "tmpfs", "ramfs",   "overlay", "squashfs", "iso9660",  "udf",      "vfat",
        "msdos",  "exfat",    "ntfs3", "hfsplus", "proc",    "sysfs",    "devtmpfs", "erofs"};
    return local.contains(type);
}

// The target of the link at path, when path is a link; null otherwise.
QString linkTarget(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return QString();
    QByteArray target(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
    const ssize_t got = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (got <= 0 || got >= target.size())
        return QString();
    target.truncate(got);
    return QFile::decodeName(target);
}

// The process's table, kept while the kernel does not flag a change of it.
class ProcessTable
{
public:
    // The table now; links are followed without the lock.
    std::shared_ptr<const KcMountTable> current()
    {
        std::lock_guard lock(mutex);
        if (!table || changed())
            table = std::make_shared<const KcMountTable>(read());
        return table;
    }

private:
    bool changed()
    {
        pollfd watch{fd, POLLPRI, 0};
        return fd < 0 || (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)));
    }
    QByteArray read()
    {
        if (fd < 0)
            fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        QByteArray text;
        if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            return text;
        char buffer[8192];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, got);
        return text;
    }

    std::mutex mutex;
    int fd = -1; // kept open: a change of the table shows on it
    std::shared_ptr<const KcMountTable> table;
};

} // namespace

KcMountTable::KcMountTable(const QByteArray &mountInfo)
{
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id, parent id, device, root, mount point, options, optional
        // fields, "-", type, ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || !fields[4].startsWith('/'))
            continue;
        const qsizetype separator = fields.indexOf("-", 5);
        const QByteArray type = separator > 0 && separator + 1 < fields.size() ? fields[separator + 1] : "";
        const QString point = QDir::cleanPath(unescaped(fields[4]));
        // A later mount on the same point hides the earlier one.
        const auto same =
            std::find_if(points.begin(), points.end(), [&](const Point &p) { return p.path == point; });
        if (same != points.end())
            same->local = isLocalType(type);
        else
            points.append({point, isLocalType(type)});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point &a, const Point &b) { return a.path.size() > b.path.size(); });
}

const KcMountTable::Point *KcMountTable::pointOf(const QString &clean) const
{
    for (const Point &point : points) {
        if (point.path == QLatin1String("/") || clean == point.path ||
            (clean.startsWith(point.path) && clean.at(point.path.size()) == QLatin1Char('/')))
            return &point;
    }
    return nullptr;
}

QString KcMountTable::mountOf(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    const Point *point = pointOf(QDir::cleanPath(path));
    return point ? point->path : QString();
}

QString KcMountTable::realMountOf(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    // The folders reached so far hold no link: each name is looked at once
    // they are, and a link's target takes the place of what was followed.
    QString reached;
    QStringList rest = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::reverse(rest.begin(), rest.end());
    int links = 0;
    while (!rest.isEmpty()) {
        const QString name = rest.takeLast();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            reached.truncate(qMax(reached.lastIndexOf(QLatin1Char('/')), qsizetype(0)));
            continue;
        }
        const QString next = reached + QLatin1Char('/') + name;
        const Point *point = pointOf(next);
        if (!point || !point->local || links > 40) {
            // Not followed further: the rest counts on this mount.
            rest.append(name);
            break;
        }
        const QString target = linkTarget(next);
        if (target.isNull()) {
            reached = next;
            continue;
        }
        ++links;
        QStringList names = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        std::reverse(names.begin(), names.end());
        rest += names;
        if (target.startsWith(QLatin1Char('/')))
            reached.clear();
    }
    std::reverse(rest.begin(), rest.end());
    return mountOf(rest.isEmpty() ? (reached.isEmpty() ? QStringLiteral("/") : reached)
                                  : reached + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

QString KcMountTable::mountInProcess(const QString &path)
{
    // Never destroyed: detached pool threads may ask while the process ends.
    static auto *table = new ProcessTable;
    return table->current()->realMountOf(path);
}
