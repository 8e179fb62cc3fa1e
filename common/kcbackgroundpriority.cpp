#include "common/kcbackgroundpriority.h"

#include "common/kccommonlog.h"

#include <QtGlobal>

#include <sched.h>

#include <cstring>

namespace
{
void setPolicy(pthread_t thread, int policy, const char *caller)
{
    const sched_param param{};
    if (const int error = pthread_setschedparam(thread, policy, &param))
        qCWarning(lcCommon, "%s: cannot set the thread's scheduling class: %s", caller, std::strerror(error));
}
} // namespace

void KcBackgroundPriority::enter(const char *caller)
{
    setPolicy(pthread_self(), SCHED_BATCH, caller);
}

void KcBackgroundPriority::leave(pthread_t thread, const char *caller)
{
    setPolicy(thread, SCHED_OTHER, caller);
}
