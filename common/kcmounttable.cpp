#include "common/kcmounttable.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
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

// The process's table, kept while the kernel does not flag a change of it.
class ProcessTable
{
public:
    QString mountOf(const QString &path)
    {
        std::lock_guard lock(mutex);
        if (!table || changed())
            table = std::make_unique<KcMountTable>(read());
        return table->mountOf(path);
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
    std::unique_ptr<KcMountTable> table;
};

} // namespace

KcMountTable::KcMountTable(const QByteArray &mountInfo)
{
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id, parent id, device, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || !fields[4].startsWith('/'))
            continue;
        const QString point = QDir::cleanPath(unescaped(fields[4]));
        if (!points.contains(point))
            points << point;
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QString KcMountTable::mountOf(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    const QString clean = QDir::cleanPath(path);
    for (const QString &point : points) {
        if (point == QLatin1String("/") || clean == point ||
            (clean.startsWith(point) && clean.at(point.size()) == QLatin1Char('/')))
            return point;
    }
    return QString();
}

QString KcMountTable::mountInProcess(const QString &path)
{
    // Never destroyed: detached pool threads may ask while the process ends.
    static auto *table = new ProcessTable;
    return table->mountOf(path);
}
