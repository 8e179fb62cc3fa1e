#ifndef KCSYSTEMFOLDERS_H
#define KCSYSTEMFOLDERS_H

#include <QString>

namespace library::audio
{

// The folders a search for audio never enters: those of the kernel's
// pseudo file systems (processes, kernel objects, control groups and the
// like, told by the file system's type), the device folder /dev and what
// lies below it, and the run-time state of the file system mounted on /run
// (told by its device: a disk mounted below /run, as removable media are,
// is searched).
// Their files are no audio: reading some never ends, and /proc names every
// folder of every process again. Reentrant; any thread.
class KcSystemFolders
{
public:
    // folder is a canonical path (links resolved); false when it cannot be
    // looked at (the search then finds nothing there anyway).
    static bool contains(const QString &folder);
};

} // namespace library::audio

#endif // KCSYSTEMFOLDERS_H
