/*
 * Runs a time client in the worker's own event loop and posts its signals to the receiver as
 * events. An error or state 5 sets done and quits the loop, which ends run and destroys the
 * client. The receiver is a plain pointer and must outlive the query.
 */
#include "common/dormant/kcntpprocessingthread.h"

#include "common/dormant/kcntpclient.h"
#include "common/dormant/kcntpprocessevent.h"

#include <QCoreApplication>
#include <QTimer>

KcNtpProcessingThread::KcNtpProcessingThread(QObject *givenReceiver, const QHostAddress &givenServer,
                                             quint16 givenPort, int givenTimeoutMs, QObject *parent)
    : QThread(parent), receiver(givenReceiver), server(givenServer), port(givenPort),
      timeoutMs(givenTimeoutMs)
{
}

void KcNtpProcessingThread::run()
{
    // Created inside run so that its timer and socket belong to the worker.
    KcNtpClient client;
    // The slots run here, on the worker, next to the client.
    connect(&client, &KcNtpClient::error, this, &KcNtpProcessingThread::onClientError, Qt::DirectConnection);
    // The thread object lives on its creator's thread, where an automatic connection would queue
    // the call.
    connect(&client, &KcNtpClient::stateChanged, this, &KcNtpProcessingThread::onClientStateChanged,
            Qt::DirectConnection);
    // Queued so that the query starts inside the running loop.
    QTimer::singleShot(0, &client, [&] { client.query(server, port, timeoutMs); });
    exec();
}

void KcNtpProcessingThread::onClientError(const QString &errorMessage)
{
    QCoreApplication::postEvent(receiver, new KcNtpProcessEvent(-1, 100, errorMessage));
    done = true;
    quit();
}

// State 3 picks index 2: progress 60 and its text.
void KcNtpProcessingThread::onClientStateChanged(int state)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("KcNtpProcessingThread", "Connecting to NTP server..."),
        QT_TRANSLATE_NOOP("KcNtpProcessingThread", "Connected"),
        QT_TRANSLATE_NOOP("KcNtpProcessingThread", "Read server time..."),
        QT_TRANSLATE_NOOP("KcNtpProcessingThread", "Processing..."),
        QT_TRANSLATE_NOOP("KcNtpProcessingThread", "Complete")};
    static const int progress[] = {5, 30, 60, 90, 100};
    if (state < 1 || state > 5)
        return;
    QCoreApplication::postEvent(receiver,
                                new KcNtpProcessEvent(progress[state - 1], 100, tr(texts[state - 1])));
    if (state == 5) {
        // Set after posting, so isDone implies the last event is already queued.
        done = true;
        quit();
    }
}
