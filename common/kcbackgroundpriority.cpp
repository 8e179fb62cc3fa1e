/*
 * Moves threads between the normal and the background class. enter changes the calling thread and
 * returns its identifiers; leave needs them to undo both settings, also from another thread.
 */
#include "common/kcbackgroundpriority.h"

#include "common/kccommonlog.h"

#include <QtGlobal>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{
void setPolicy(pthread_t thread, int policy, const char *caller)
{
    // SCHED_BATCH and SCHED_OTHER accept only a static priority of 0, which the empty braces give.
    const sched_param param{};
    // pthread functions return the error code instead of setting errno.
    if (const int error = pthread_setschedparam(thread, policy, &param))
        qCWarning(lcCommon, "%s: cannot set the thread's scheduling class: %s", caller, std::strerror(error));
}
} // namespace

KcBackgroundPriority::Thread KcBackgroundPriority::enter(const char *caller)
{
    // The scheduling class is set through the pthread handle, the nice value through the kernel's
    // thread id, so both are kept.
    const Thread thread{pthread_self(), ::gettid()};
    setPolicy(thread.handle, SCHED_BATCH, caller);
    // On Linux the nice value belongs to the thread named by its id.
    if (::setpriority(PRIO_PROCESS, id_t(thread.id), Nice) != 0)
        qCWarning(lcCommon, "%s: cannot lower the thread's weight: %s", caller, std::strerror(errno));
    return thread;
}

void KcBackgroundPriority::leave(const Thread &thread, const char *caller)
{
    setPolicy(thread.handle, SCHED_OTHER, caller);
    if (::setpriority(PRIO_PROCESS, id_t(thread.id), 0) != 0 && errno != EACCES && errno != EPERM)
        qCWarning(lcCommon, "%s: cannot restore the thread's weight: %s", caller, std::strerror(errno));
}
