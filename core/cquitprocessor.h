#ifndef CQUITPROCESSOR_H
#define CQUITPROCESSOR_H

#include <QObject>

// Runs the player's shutdown when the event loop ends, whatever asked it to
// quit (the exit action, or SIGTERM, SIGINT and SIGHUP through the
// application). main creates exactly one and connects the application's
// aboutToQuit() to onAboutToQuit(). GUI thread.
class CQuitProcessor : public QObject
{
    Q_OBJECT
public:
    explicit CQuitProcessor(QObject *parent = nullptr);

private Q_SLOTS:
    // Disposes of the player's singletons in shutdown order.
    void onAboutToQuit();
};

#endif // CQUITPROCESSOR_H
