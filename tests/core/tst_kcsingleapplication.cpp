// The single-instance layer inside one process: the order in which a running
// instance gives up its socket and its lock, and a message answered while
// the GUI thread is busy.
#include "platform/singleapplication/kcsingleapplication.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace
{
QString socketPath(const QTemporaryDir &runtime)
{
    return runtime.filePath(QStringLiteral("KestrellaTest-%1.socket").arg(::getuid()));
}
} // namespace

class TestKcSingleApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void socketGoesBeforeTheLock();
    void aMessageIsAnsweredWhileTheGuiThreadIsBusy();
};

void TestKcSingleApplication::socketGoesBeforeTheLock()
{
    // A server closing after the lock was released would remove the socket
    // that the next instance, holding the lock by then, listens on.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString lockPath = runtime.filePath(QStringLiteral("KestrellaTest-%1.lock").arg(::getuid()));

    int argc = 1;
    char name[] = "tst_kcsingleapplication";
    char *argv[] = {name, nullptr};
    auto app = std::make_unique<KcSingleApplication>(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(!app->isRunning());
    // The server listens on a thread of its own, which ends with the
    // server before the lock goes.
    auto *listener = app->findChild<QThread *>();
    QVERIFY(listener);
    QTRY_VERIFY(QFile::exists(socketPath(runtime)));
    std::atomic<bool> lockHeldWhenTheServerWent = false;
    connect(
        listener, &QThread::finished, listener,
        [&] {
            QLockFile probe(lockPath);
            lockHeldWhenTheServerWent = !probe.tryLock(0);
        },
        Qt::DirectConnection);
    app.reset();
    QVERIFY(lockHeldWhenTheServerWent);
    QVERIFY(!QFile::exists(socketPath(runtime)));
    QVERIFY(QLockFile(lockPath).tryLock(0));
}

// A second start waits a few seconds for its message to be acknowledged:
// the running instance answers from its listener thread, also while the
// GUI thread builds the interface or waits in a start-up box, and hands the
// message on once the GUI thread's event loop turns.
void TestKcSingleApplication::aMessageIsAnsweredWhileTheGuiThreadIsBusy()
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int argc = 1;
    char name[] = "tst_kcsingleapplication";
    char *argv[] = {name, nullptr};
    auto app = std::make_unique<KcSingleApplication>(QStringLiteral("KestrellaTest"), argc, argv);
    QSignalSpy received(app.get(), &KcSingleApplication::messageReceived);

    std::atomic<bool> acknowledged = false;
    std::thread secondStart([&] {
        QLocalSocket socket;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            socket.connectToServer(socketPath(runtime));
            if (socket.waitForConnected(1000))
                break;
            QThread::msleep(20);
        }
        const QByteArray text("activate");
        QByteArray frame;
        QDataStream(&frame, QIODevice::WriteOnly) << quint32(text.size());
        socket.write(frame + text);
        socket.waitForBytesWritten(10000);
        char ack = 0;
        acknowledged = socket.waitForReadyRead(10000) && socket.getChar(&ack) && ack == 0x06;
    });
    // The GUI thread is busy and runs no event loop meanwhile.
    secondStart.join();
    QVERIFY(acknowledged);
    QCOMPARE(received.size(), 0);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("activate"));
}

QTEST_APPLESS_MAIN(TestKcSingleApplication)
#include "tst_kcsingleapplication.moc"
