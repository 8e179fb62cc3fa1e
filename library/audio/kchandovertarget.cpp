#include "library/audio/kchandovertarget.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

namespace library::audio
{

namespace
{

const QEvent::Type callEventType = QEvent::Type(QEvent::registerEventType());

// One count for every target: reading it reads nothing a sender wrote.
std::atomic<unsigned> handOvers{0};

class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> givenCall) : QEvent(callEventType), call(std::move(givenCall)) {}

    const std::function<void()> call;
};

} // namespace

void KcHandOverTarget::post(std::function<void()> call)
{
    auto *event = new CallEvent(std::move(call));
    handOvers.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(this, event);
}

void KcHandOverTarget::customEvent(QEvent *event)
{
    // The acquire comes first: the event itself was made by the sender.
    handOvers.load(std::memory_order_acquire);
    if (event->type() != callEventType)
        return;
    static_cast<CallEvent *>(event)->call();
}

} // namespace library::audio
