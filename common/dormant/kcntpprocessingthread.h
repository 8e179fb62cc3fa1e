#ifndef KCNTPPROCESSINGTHREAD_H
#define KCNTPPROCESSINGTHREAD_H

#include <QHostAddress>
#include <QThread>

#include <atomic>

// Runs one time query on a thread of its own and posts its progress to the
// receiver as KcNtpProcessEvent, so the receiver is only ever called on its
// own thread. done is set after completion or an error; the thread then
// ends.
class KcNtpProcessingThread : public QThread
{
    Q_OBJECT
public:
    KcNtpProcessingThread(QObject *receiver, const QHostAddress &server, quint16 port, int timeoutMs,
                          QObject *parent = nullptr);

    // Any thread.
    bool isDone() const { return done.load(); }

protected:
    void run() override;

private Q_SLOTS:
    void onClientError(const QString &errorMessage);
    void onClientStateChanged(int state);

private:
    QObject *receiver;
    std::atomic<bool> done{false};
    QHostAddress server;
    quint16 port;
    int timeoutMs;
};

#endif // KCNTPPROCESSINGTHREAD_H
