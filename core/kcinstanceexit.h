#ifndef KCINSTANCEEXIT_H
#define KCINSTANCEEXIT_H

#include <QSharedPointer>

namespace kdb
{
class KcDatabase;
}

// The end of a quit that has saved what it holds. A thread the kernel
// holds in a read of a disk or network share that stopped answering, which
// nothing can end (a reader of an addition given up, a playing file's
// reader, a look of the file-system pool), keeps the process, and with it
// every descriptor it holds, until the share answers; so the instance's
// claim is given up by hand (the instance lock and socket) as soon as the
// quit has saved, and when such a thread is seen, the database's idle
// connections and the log files go too and the process ends at once with
// _exit: the next start runs at once, and this process goes when the
// kernel lets the thread go.
//
// GUI thread, at the end of the quit.
class KcInstanceExit
{
public:
    // Gives up the instance lock and socket (KcSingleApplication::
    // releaseInstance): a next start runs as the instance from now on.
    static void releaseClaim();
    // Whether a thread of this process other than the calling one waits in
    // the kernel for a disk or share (state D in /proc/self/task/<id>/stat,
    // or asleep in a FUSE request by its wchan), now and still after a
    // moment: a read that takes a local disk a moment is not taken for one.
    static bool threadHeldByKernel();

    // Gives up the claim, database's connections among it when given, and
    // ends the process with code, waiting for no thread.
    [[noreturn]] static void leave(int code, const QSharedPointer<kdb::KcDatabase> &database = {});
};

#endif // KCINSTANCEEXIT_H
