#ifndef KCTHROTTLE_H
#define KCTHROTTLE_H

#include <QObject>
#include <QTimer>

#include <functional>

// Runs a piece of work at most once per interval however often it is asked
// for: the first request runs at once, requests during the interval are
// collected into one run at its end, so the last state is always shown.
// GUI thread only.
class KcThrottle : public QObject
{
    Q_OBJECT
public:
    KcThrottle(int interval, std::function<void()> work, QObject *parent = nullptr);

    void request();

private:
    void onTimeout();

    std::function<void()> work;
    QTimer timer;
    bool pending = false;
};

#endif // KCTHROTTLE_H
