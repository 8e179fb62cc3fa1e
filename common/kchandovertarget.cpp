#include "common/kchandovertarget.h"

#include <QCoreApplication>
#include <QEvent>

#include <mutex>

// Guards only the pointer to the target, which the target clears as it goes.
struct KcHandOverTarget::Mailbox {
    std::mutex mutex;
    KcHandOverTarget *target = nullptr;
};

namespace
{

const QEvent::Type callEventType = QEvent::Type(QEvent::registerEventType());

class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> givenCall) : QEvent(callEventType), call(std::move(givenCall)) {}

    const std::function<void()> call;
};

} // namespace

KcHandOverTarget::KcHandOverTarget(QObject *parent) : QObject(parent), mailbox(std::make_shared<Mailbox>())
{
    mailbox->target = this;
}

KcHandOverTarget::~KcHandOverTarget()
{
    // A sender that is posting finishes first; the events it posted go
    // with this object.
    const std::lock_guard locker(mailbox->mutex);
    mailbox->target = nullptr;
}

KcHandOver KcHandOverTarget::handOver() const
{
    return KcHandOver(mailbox);
}

void KcHandOverTarget::post(std::function<void()> call) const
{
    handOver().post(std::move(call));
}

void KcHandOverTarget::customEvent(QEvent *event)
{
    // The sender posted this event holding the mutex: taking it before the
    // event is read orders everything the sender did ahead of the call,
    // where the checker sees it. Not held through the call, which may post
    // again.
    {
        const std::lock_guard locker(mailbox->mutex);
    }
    if (event->type() == callEventType)
        static_cast<CallEvent *>(event)->call();
}

KcHandOver::KcHandOver(std::shared_ptr<KcHandOverTarget::Mailbox> givenMailbox)
    : mailbox(std::move(givenMailbox))
{
}

bool KcHandOver::post(std::function<void()> call) const
{
    if (!mailbox)
        return false;
    // Made whole before the lock, which a sender holds only to post.
    auto *event = new CallEvent(std::move(call));
    const std::lock_guard locker(mailbox->mutex);
    if (!mailbox->target) {
        delete event;
        return false;
    }
    QCoreApplication::postEvent(mailbox->target, event);
    return true;
}
