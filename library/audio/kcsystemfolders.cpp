#include "library/audio/kcsystemfolders.h"

#include "sdk/kclocalfilename.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace library::audio
{

namespace
{

// Types of file systems that the kernel makes up from its own state.
constexpr std::array<unsigned long, 15> pseudoTypes{
    PROC_SUPER_MAGIC, SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,    TRACEFS_MAGIC, SECURITYFS_MAGIC,   BPF_FS_MAGIC,       PSTOREFS_MAGIC,
    SELINUX_MAGIC,    SMACK_MAGIC,   BINFMTFS_MAGIC,     EFIVARFS_MAGIC,     0x19800202 /* mqueue */};

// Whether path is folder or lies below it.
bool inTree(const QString &path, QLatin1String folder)
{
    return path.startsWith(folder) && (path.size() == folder.size() || path.at(folder.size()) == u'/');
}

// Whether info is of the file system mounted on mountPoint; false when
// nothing is mounted there (the folder is then one of the root's).
bool mountedOn(const struct stat &info, const char *mountPoint, const struct stat &root)
{
    struct stat other;
    return ::stat(mountPoint, &other) == 0 && other.st_dev != root.st_dev && other.st_dev == info.st_dev;
}

} // namespace

bool KcSystemFolders::contains(const QString &path)
{
    for (const QLatin1String folder :
         {QLatin1String("/dev"), QLatin1String("/proc"), QLatin1String("/sys")}) {
        if (inTree(path, folder))
            return true;
    }
    if (!inTree(path, QLatin1String("/run")))
        return false;
    struct stat info;
    struct stat run;
    return ::stat(KcLocalFileName::encode(path).constData(), &info) != 0 || ::stat("/run", &run) != 0 ||
           info.st_dev == run.st_dev;
}

bool KcSystemFolders::containsFolder(const QString &folder)
{
    if (contains(folder))
        return true;
    const QByteArray name = KcLocalFileName::encode(folder);
    struct statfs system;
    if (::statfs(name.constData(), &system) != 0)
        return false;
    if (std::find(pseudoTypes.cbegin(), pseudoTypes.cend(), static_cast<unsigned long>(system.f_type)) !=
        pseudoTypes.cend())
        return true;
    struct stat info;
    struct stat root;
    return ::stat(name.constData(), &info) == 0 && ::stat("/", &root) == 0 &&
           (mountedOn(info, "/dev", root) || mountedOn(info, "/run", root));
}

} // namespace library::audio
