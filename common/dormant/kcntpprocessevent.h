#ifndef KCNTPPROCESSEVENT_H
#define KCNTPPROCESSEVENT_H

#include <QEvent>
#include <QString>

// Progress of a time query, posted to the receiver's thread: progress 0..100
// of maximum, or -1 for an error, with a text to show.
class KcNtpProcessEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 2);

    KcNtpProcessEvent(int givenProgress, int givenMaximum, const QString &givenText)
        : QEvent(EventType), progress(givenProgress), maximum(givenMaximum), text(givenText)
    {
    }

    const int progress;
    const int maximum;
    const QString text;
};

#endif // KCNTPPROCESSEVENT_H
