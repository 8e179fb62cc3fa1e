#ifndef KCNOTIFICATIONQUEUE_H
#define KCNOTIFICATIONQUEUE_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>

class KcNotificationWidget;

// Shows notifications one by one, at most one per tick of its timer, piled
// upwards 10 px apart; a notification that has closed is deleted at the next
// tick. The timer runs only while notifications are pending or shown.
// Notifications are widgets made on the GUI thread; enqueue may be called
// from any thread. A notification deleted elsewhere is skipped.
class KcNotificationQueue : public QObject
{
    Q_OBJECT
public:
    explicit KcNotificationQueue(QObject *parent = nullptr);
    ~KcNotificationQueue() override;

    // Appends notification (taken over) to the pending list.
    void enqueue(KcNotificationWidget *notification);
    int interval() const { return queueTimer.interval(); }
    void setInterval(int milliseconds) { queueTimer.setInterval(milliseconds); }
    QList<KcNotificationWidget *> shownNotifications() const;
    bool isTicking() const { return queueTimer.isActive(); }

private Q_SLOTS:
    void onQueueTimerTimeout();

private:
    QMutex mutex;
    QList<QPointer<KcNotificationWidget>> pending;
    QTimer queueTimer;
    QList<QPointer<KcNotificationWidget>> shown;
};

#endif // KCNOTIFICATIONQUEUE_H
