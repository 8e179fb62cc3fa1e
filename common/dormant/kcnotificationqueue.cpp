/*
 * Moves notifications from a pending list to a shown list, one per timer tick. enqueue appends
 * under the mutex and has the timer started on the queue's thread; each tick drops closed widgets,
 * works out the next height and shows the next widget. The mutex guards pending, while shown is
 * used without it.
 */
#include "common/dormant/kcnotificationqueue.h"

#include "common/dormant/kcnotificationwidget.h"

KcNotificationQueue::KcNotificationQueue(QObject *parent) : QObject(parent)
{
    queueTimer.setInterval(250);
    connect(&queueTimer, &QTimer::timeout, this, &KcNotificationQueue::onQueueTimerTimeout);
}

KcNotificationQueue::~KcNotificationQueue()
{
    for (const auto &notification : std::as_const(pending))
        delete notification.data();
    for (const auto &notification : std::as_const(shown))
        delete notification.data();
}

void KcNotificationQueue::enqueue(KcNotificationWidget *notification)
{
    {
        QMutexLocker locker(&mutex);
        pending.append(notification);
    }
    // A QTimer may only be started on its own thread, so a call from elsewhere is queued. A
    // running timer is left alone, since restarting it would put off the next tick.
    QMetaObject::invokeMethod(this, [this] {
        if (!queueTimer.isActive())
            queueTimer.start();
    });
}

QList<KcNotificationWidget *> KcNotificationQueue::shownNotifications() const
{
    QList<KcNotificationWidget *> list;
    for (const auto &notification : shown)
        list.append(notification.data());
    return list;
}

void KcNotificationQueue::onQueueTimerTimeout()
{
    for (auto it = shown.begin(); it != shown.end();) {
        if (!*it) {
            it = shown.erase(it);
        } else if (!(*it)->testAttribute(Qt::WA_WState_Visible)) {
            (*it)->deleteLater();
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    // Stacks on the last one shown: offset 90 and height 80 give 180. Gaps left lower down are not
    // refilled.
    int offset = 0;
    if (!shown.isEmpty()) {
        const KcNotificationWidget *last = shown.last();
        offset = last->stackOffset() + last->height() + 10;
    }
    QMutexLocker locker(&mutex);
    while (!pending.isEmpty() && !pending.first())
        pending.removeFirst();
    if (pending.isEmpty()) {
        if (shown.isEmpty())
            queueTimer.stop();
        return;
    }
    KcNotificationWidget *notification = pending.takeFirst();
    shown.append(notification);
    // The offset must be set before show, which starts the animation that reads it.
    notification->setStackOffset(offset);
    notification->show();
}
