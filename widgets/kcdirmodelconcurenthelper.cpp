/*
 * Walks folders and mounts in pool jobs and reports what they find through the helper's signals.
 * fill() builds each listing as a detached tree and emits it whole; findDrives() reads the mount
 * table in one job, which then starts a lookAt() job per mount point. These jobs hold the helper
 * through its shared pointer, so the sender outlives them. isFolder() needs no helper and answers
 * through a future.
 */
#include "widgets/kcdirmodelconcurenthelper.h"

#include "common/kcfilesystempool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStorageInfo>

#include <algorithm>

// Jobs read this without a lock, so it has to be set while none is running; while it is empty
// nothing is called.
std::function<void(const QString &path, bool mount)> KcDirModelConcurentHelper::beforeTouching;

namespace
{

void touching(const QString &path, bool mount)
{
    if (KcDirModelConcurentHelper::beforeTouching)
        KcDirModelConcurentHelper::beforeTouching(path, mount);
}

// Appends a node per subfolder of path to into; false when cancelled.
bool list(const QString &path, KcDirModelItem *into, const std::atomic<bool> &cancelled)
{
    touching(path, false);
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        // The nodes appended so far belong to into and are deleted with it, so stopping halfway
        // needs no clean-up here.
        if (cancelled)
            return false;
        const QFileInfo info = it.nextFileInfo();
        auto *node = new KcDirModelItem;
        node->parent = into;
        node->data.insert(Qt::DisplayRole, info.fileName());
        node->data.insert(Qt::CheckStateRole, int(KcDirModelItem::Check::Unchecked));
        node->data.insert(KcDirModelItem::PathRole, info.absoluteFilePath());
        into->children.append(node);
    }
    // By name, case aside.
    std::sort(into->children.begin(), into->children.end(), [](const auto *a, const auto *b) {
        return a->data.value(Qt::DisplayRole)
                   .toString()
                   .compare(b->data.value(Qt::DisplayRole).toString(), Qt::CaseInsensitive) < 0;
    });
    return true;
}

// The mount points of the mount table, the root first, without the
// system's own (/dev, /proc, /sys); reading the table touches no mount.
QStringList mountPoints()
{
    QStringList points{QStringLiteral("/")};
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // The second field is the mount point and the third the type; the empty piece after the
        // last newline has too few fields and drops out here.
        if (fields.size() < 3 || fields.at(2) == "rootfs")
            continue;
        // Blanks and the like are written as octal escapes.
        QByteArray point;
        const QByteArray &escaped = fields.at(1);
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // An escape is a backslash and three octal digits: in My\040Disk, 040 is 32, a blank,
            // and i moves past the digits. A sequence that does not parse stays as written.
            if (escaped.at(i) == '\\' && i + 3 < escaped.size()) {
                bool ok = false;
                const int code = escaped.mid(i + 1, 3).toInt(&ok, 8);
                if (ok) {
                    point += char(code);
                    i += 3;
                    continue;
                }
            }
            point += escaped.at(i);
        }
        const QString path = QFile::decodeName(point);
        const auto under = [&path](const char *system) {
            const QString top = QLatin1String(system);
            return path == top || path.startsWith(top + QLatin1Char('/'));
        };
        // The root is in points already, so its own line adds nothing, and a place mounted over
        // several times appears once.
        if (under("/dev") || under("/proc") || under("/sys") || under("/var/run") || under("/var/lock") ||
            points.contains(path))
            continue;
        points << path;
    }
    return points;
}

// What a drive is called when it has no label of its own.
QString driveTypeName(const QStorageInfo &storage)
{
    const QByteArray type = storage.fileSystemType();
    // The type is asked before the place, so a CD under /media is named a CD-ROM drive and not a
    // removable one.
    if (type.startsWith("nfs") || type == "cifs" || type == "smb3" || type.startsWith("fuse.sshfs"))
        return KcDirModelConcurentHelper::tr("Remote Drive");
    if (type == "iso9660" || type == "udf")
        return KcDirModelConcurentHelper::tr("CD-ROM Drive");
    if (storage.rootPath().startsWith(QLatin1String("/media/")) ||
        storage.rootPath().startsWith(QLatin1String("/run/media/")))
        return KcDirModelConcurentHelper::tr("Removable Drive");
    return KcDirModelConcurentHelper::tr("Local Disk");
}

// Looks at the file system mounted at point; emits driveFound when it is
// ready and holds data (the system's pseudo file systems hold none).
void lookAt(const KcDirModelConcurentHelper::Pointer &helper, const QString &point, int order)
{
    if (helper->cancelled)
        return;
    touching(point, true);
    const QStorageInfo storage(point);
    // QStorageInfo describes the file system that holds the path, so a point unmounted meanwhile
    // would report its parent; comparing rootPath() drops it. The root is kept whatever size it
    // reports, and isDir() leaves out single files used as mount points.
    const bool ready = storage.isValid() && storage.isReady() && storage.rootPath() == point &&
                       (order == 0 || storage.bytesTotal() > 0) && QFileInfo(point).isDir();
    KcDirModelConcurentHelper::Drive drive;
    if (ready) {
        drive.path = point.endsWith(QLatin1Char('/')) ? point : point + QLatin1Char('/');
        drive.label = (storage.name().isEmpty() ? driveTypeName(storage) : storage.name()) +
                      QStringLiteral(" (") + point + QLatin1Char(')');
        drive.order = order;
    }
    if (ready && !helper->cancelled)
        Q_EMIT helper->driveFound(drive);
}

} // namespace

KcDirModelConcurentHelper::Pointer KcDirModelConcurentHelper::create()
{
    // The last reference may be dropped on a pool thread; deleteLater passes the deletion to the
    // thread the helper was created on, so create() has to be called on the GUI thread.
    return Pointer(new KcDirModelConcurentHelper,
                   [](KcDirModelConcurentHelper *helper) { helper->deleteLater(); });
}

void KcDirModelConcurentHelper::fill(const Pointer &helper, KcDirModelItem *node,
                                     const QList<Target> &targets)
{
    for (const Target &target : targets) {
        KcFileSystemPool::instance().start(target.path, [helper, node, target] {
            if (helper->cancelled)
                return;
            auto listing = QSharedPointer<KcDirModelItem>::create();
            if (!list(target.path, listing.get(), helper->cancelled))
                return;
            if (target.deep) {
                for (KcDirModelItem *child : std::as_const(listing->children)) {
                    if (!list(child->data.value(KcDirModelItem::PathRole).toString(), child,
                              helper->cancelled))
                        return;
                    child->listed = true;
                }
            }
            // target.node is handed on without being dereferenced, as the tree belongs to the GUI
            // thread. targetDone comes once per finished target, each time with the same node; an
            // empty list of targets emits nothing.
            Q_EMIT helper->childFilled(target.node, listing);
            Q_EMIT helper->targetDone(node);
        });
    }
}

void KcDirModelConcurentHelper::findDrives(const Pointer &helper)
{
    KcFileSystemPool::instance().start(QStringLiteral("/proc/self/mounts"), [helper] {
        const QStringList points = mountPoints();
        for (int order = 0; order < points.size(); ++order) {
            if (helper->cancelled)
                return;
            const QString &point = points.at(order);
            // Each on its own: one that does not answer holds no other.
            KcFileSystemPool::instance().start(point,
                                               [helper, point, order] { lookAt(helper, point, order); });
        }
    });
}

// A future cancelled before its job looks finishes without a result, so a caller has to check for
// one. The cleaned path serves only as the pool's key, giving /mnt/a/ and /mnt/a the same one; the
// look itself uses path as given.
QFuture<bool> KcDirModelConcurentHelper::isFolder(const QString &path)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    KcFileSystemPool::instance().start(QDir::cleanPath(path), [promise, path] {
        if (!promise->isCanceled()) {
            touching(path, false);
            promise->addResult(QFileInfo(path).isDir());
        }
        promise->finish();
    });
    return future;
}
