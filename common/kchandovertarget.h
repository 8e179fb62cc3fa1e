#ifndef KCHANDOVERTARGET_H
#define KCHANDOVERTARGET_H

#include <QObject>

#include <functional>
#include <memory>

class KcHandOver;

// The one way a result made on one thread reaches the thread of the object
// that takes it (a worker's tracks and reports, a job's answer, a failure
// told from any thread): the receiver owns a target, made on its own
// thread, and the workers keep hand-overs taken from it. A call is made
// whole on the sending thread, posted to the target, and run on the
// target's thread in the order each thread posted. Once the target goes,
// calls still waiting and calls posted later are dropped: a worker may
// outlive what it reports to.
//
// Posting and running meet in a standard mutex, which the thread checker
// sees (Qt's event queue orders the sender's writes before the call too,
// but inside Qt, where the checker does not look).
//
// Threads: the target is made, used and deleted on its own thread, apart
// from post(); a hand-over is any thread's.
class KcHandOverTarget : public QObject
{
    Q_OBJECT
public:
    explicit KcHandOverTarget(QObject *parent = nullptr);
    ~KcHandOverTarget() override;

    // A hand-over for other threads to keep.
    KcHandOver handOver() const;
    // Any thread.
    void post(std::function<void()> call) const;

    struct Mailbox;

protected:
    void customEvent(QEvent *event) override;

private:
    const std::shared_ptr<Mailbox> mailbox;
};

// Posts calls to one target, as long as it lives. Copied freely; any thread.
class KcHandOver
{
public:
    KcHandOver() = default;

    // Runs call on the target's thread; false, and call is dropped, once
    // the target has gone (or for a hand-over made empty).
    bool post(std::function<void()> call) const;

private:
    friend class KcHandOverTarget;
    explicit KcHandOver(std::shared_ptr<KcHandOverTarget::Mailbox> givenMailbox);

    std::shared_ptr<KcHandOverTarget::Mailbox> mailbox;
};

#endif // KCHANDOVERTARGET_H
