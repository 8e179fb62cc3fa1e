#ifndef KCHANDOVERTARGET_H
#define KCHANDOVERTARGET_H

#include <QObject>

#include <functional>

namespace library::audio
{

// Runs, on its own thread, calls that other threads hand over with what
// they carry (tracks a job read, its reports), without a lock that the
// receiving thread would have to wait for. Qt's event queue orders the
// sending thread's writes before the call, but inside Qt, where the thread
// checker does not see it: each call is made whole on the sending thread,
// then counted in an atomic (a release) and posted, and the receiving thread
// reads the count (an acquire) before it runs the call. Calls still waiting
// when the object goes are dropped.
//
// post(): any thread. The calls run on the object's thread, in the order
// posted by each thread.
class KcHandOverTarget : public QObject
{
public:
    using QObject::QObject;

    void post(std::function<void()> call);

protected:
    void customEvent(QEvent *event) override;
};

} // namespace library::audio

#endif // KCHANDOVERTARGET_H
