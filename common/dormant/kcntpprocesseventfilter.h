#ifndef KCNTPPROCESSEVENTFILTER_H
#define KCNTPPROCESSEVENTFILTER_H

#include <QObject>

// The receiving side of time-query progress events; how they are shown is
// up to whoever installs it.
class KcNtpProcessEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit KcNtpProcessEventFilter(QObject *parent = nullptr);
};

#endif // KCNTPPROCESSEVENTFILTER_H
