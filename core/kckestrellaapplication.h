#ifndef KCKESTRELLAAPPLICATION_H
#define KCKESTRELLAAPPLICATION_H

#include "platform/singleapplication/kcsingleapplication.h"

class QSocketNotifier;

// The player's application object: a single-instance application that drops
// dynamic-property-change events and can end the event loop on termination
// signals. GUI thread only; one per process.
class KcKestrellaApplication : public KcSingleApplication
{
    Q_OBJECT
public:
    KcKestrellaApplication(const QString &id, int &argc, char **argv);
    ~KcKestrellaApplication() override;

    // The arguments after Qt took its own options, without the program, each
    // read as a file name (KcLocalFileName): one that is not UTF-8 keeps its
    // bytes, which QCoreApplication::arguments() does not.
    QStringList fileArguments() const { return localArguments; }

    // Drops QEvent::DynamicPropertyChange: answers true without delivering it,
    // so no receiver and no event filter sees it (the property still changes).
    // Every other event goes to QApplication::notify.
    bool notify(QObject *receiver, QEvent *event) override;

    // From now on SIGTERM, SIGINT and SIGHUP end the event loop through
    // quit(), so aboutToQuit() runs and state is saved at logout or kill.
    // A signal handler only writes to a pipe; the event loop reads it. A
    // signal that arrives before exec() is kept: a modal box of the start-up
    // or of the quit itself is rejected, and quit() is repeated until the
    // main loop has ended.
    // Call once. Signals held by holdTerminationSignals are let through
    // here and quit the same way.
    void quitOnTerminationSignals();
    // Holds SIGTERM, SIGINT and SIGHUP pending on the calling thread, and on
    // the threads it starts from now on, until quitOnTerminationSignals takes
    // them over: a signal during start-up then quits cleanly instead of
    // killing the process. Call first thing in main.
    static void holdTerminationSignals();
    // Whether a termination signal asked for the quit: nobody is there to
    // answer a question then. Stays true once a signal arrived.
    bool quitBySignal() const { return signalled; }

Q_SIGNALS:
    // A quit has begun: emitted before Qt closes the windows for it, so a
    // window that hides then can tell a quit from a user's close.
    void quitRequested();
    // A termination signal arrived (a logout's SIGTERM, SIGINT, SIGHUP):
    // emitted once per quit, before the modal boxes are rejected for it, so
    // that their answers from now on are known to be nobody's.
    void terminationRequested();

protected:
    bool event(QEvent *event) override;

private Q_SLOTS:
    void onTerminationSignal();
    void quitUntilLoopEnds();

private:
    QSocketNotifier *signalNotifier = nullptr;
    bool terminating = false; // a signal arrived and the main loop has not ended yet
    bool signalled = false;   // a signal arrived
    QStringList localArguments;
};

#endif // KCKESTRELLAAPPLICATION_H
