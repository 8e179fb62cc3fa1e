#ifndef KCSYSTEMFOLDERS_H
#define KCSYSTEMFOLDERS_H

#include <QString>

namespace library::audio
{

// The system's folders, where the player reads nothing: the trees /dev
// (devices), /proc (processes), /sys (kernel objects) and /run (run-time
// state). Their files are no audio: reading some never ends (/dev/zero, a
// pipe in /run), and /proc names every folder of every process again. A
// disk mounted below /run (removable media, a user's run-time folder with
// its mounts) is not the system's: below /run a path is told by the file
// system it lies on, and one that is not there by its text.
//
// A folder search also knows these file systems where they are mounted
// elsewhere (a /proc or /dev mounted inside a folder of the user's): by
// their type, for the kernel's pseudo file systems, or as the file system
// of /dev or /run. Reentrant; any thread.
class KcSystemFolders
{
public:
    // Whether the absolute, clean path (a file or a folder) lies in one of
    // the system's folders. Looks at the file system only below /run.
    static bool contains(const QString &path);
    // contains(folder), or the folder lies on one of the system's file
    // systems mounted elsewhere. folder is a canonical path (links
    // resolved); looked at, and only in the system's folders when it cannot
    // be (the search then finds nothing there anyway).
    static bool containsFolder(const QString &folder);
};

} // namespace library::audio

#endif // KCSYSTEMFOLDERS_H
