#include "core/kckestrellaapplication.h"

#include "core/kccorelog.h"
#include "sdk/kclocalfilename.h"

#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace
{
// The self-pipe: the handler writes the signal number to [1], the event loop
// reads [0]. Set once before the handlers are installed, never closed.
int signalPipe[2] = {-1, -1};

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, number);
    return set;
}

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

KcKestrellaApplication::KcKestrellaApplication(const QString &id, int &argc, char **argv)
    : KcSingleApplication(id, argc, argv)
{
    for (int i = 1; i < argc; ++i)
        localArguments << KcLocalFileName::decode(argv[i]);
}

KcKestrellaApplication::~KcKestrellaApplication() = default;

bool KcKestrellaApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange)
        return true;
    return KcSingleApplication::notify(receiver, event);
}

bool KcKestrellaApplication::event(QEvent *event)
{
    if (event->type() == QEvent::Quit)
        Q_EMIT quitRequested();
    return KcSingleApplication::event(event);
}

void KcKestrellaApplication::holdTerminationSignals()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void KcKestrellaApplication::quitOnTerminationSignals()
{
    if (signalNotifier)
        return;
    const sigset_t set = terminationSignals();
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(
            lcCore,
            "KcKestrellaApplication::quitOnTerminationSignals: no pipe, signals keep their default action");
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(signalNotifier, &QSocketNotifier::activated, this, &KcKestrellaApplication::onTerminationSignal);
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { terminating = false; });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void KcKestrellaApplication::onTerminationSignal()
{
    char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1)
        qCDebug(lcCore, "KcKestrellaApplication::onTerminationSignal: signal %d, quitting", int(byte));
    if (terminating)
        return;
    terminating = true;
    signalled = true;
    Q_EMIT terminationRequested();
    quitUntilLoopEnds();
}

void KcKestrellaApplication::quitUntilLoopEnds()
{
    if (!terminating)
        return;
    // quit() does nothing before exec() runs, and a modal box of the
    // start-up would wait for a user: reject it, and repeat the request
    // until the main loop has ended.
    if (auto *dialog = qobject_cast<QDialog *>(activeModalWidget()))
        dialog->reject();
    // The next turn is set first: the quit may open a box of its own (the
    // save dialog of a recording under way), which it then rejects.
    QTimer::singleShot(20, this, &KcKestrellaApplication::quitUntilLoopEnds);
    quit();
}
