#ifndef CQUITPROCESSOR_H
#define CQUITPROCESSOR_H

#include <QObject>

#include <functional>

// Runs the player's shutdown when the event loop ends, whatever asked it to
// quit (the exit action, or SIGTERM, SIGINT and SIGHUP through the
// application). main creates exactly one and connects the application's
// aboutToQuit() to onAboutToQuit(). GUI thread.
class CQuitProcessor : public QObject
{
    Q_OBJECT
public:
    // shutdown disposes of the player's subsystems in shutdown order; it may
    // be empty (nothing was built).
    explicit CQuitProcessor(std::function<void()> shutdown = {}, QObject *parent = nullptr);

private Q_SLOTS:
    void onAboutToQuit();

private:
    std::function<void()> shutdown;
};

#endif // CQUITPROCESSOR_H
