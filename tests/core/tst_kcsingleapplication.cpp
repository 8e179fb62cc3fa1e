// The single-instance layer inside one process: the order in which a running
// instance gives up its socket and its lock, a message answered while the
// GUI thread is busy, the user checked at both ends of the socket, and a
// socket path too long for a socket address.
#include "platform/singleapplication/kcsingleapplication.h"
#include "tests/fixtures/kcstranger.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace
{
QString socketPath(const QTemporaryDir &runtime)
{
    return runtime.filePath(QStringLiteral("KestrellaTest-%1.socket").arg(::getuid()));
}

// A message as the second start frames it.
QByteArray frame(const QByteArray &text)
{
    QByteArray framed;
    QDataStream(&framed, QIODevice::WriteOnly) << quint32(text.size());
    return framed + text;
}

int argc = 1;
char name[] = "tst_kcsingleapplication";
char *argv[] = {name, nullptr};
} // namespace

class TestKcSingleApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void socketGoesBeforeTheLock();
    void aMessageIsAnsweredWhileTheGuiThreadIsBusy();
    void aStrangerAtTheSocketGetsNothing();
    void aStrangersMessageIsNotTaken();
    void aSocketPathTooLongStaysInItsFolder();
};

void TestKcSingleApplication::socketGoesBeforeTheLock()
{
    // A server closing after the lock was released would remove the socket
    // that the next instance, holding the lock by then, listens on.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString lockPath = runtime.filePath(QStringLiteral("KestrellaTest-%1.lock").arg(::getuid()));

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
        socket.write(frame("activate"));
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

// The lock is held, and the socket is served by a process of another user:
// a second start sends it nothing, not even "activate".
void TestKcSingleApplication::aStrangerAtTheSocketGetsNothing()
{
    if (!kcstranger::isOtherUser())
        QSKIP("only root can be another user here");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QLockFile lock(runtime.filePath(QStringLiteral("KestrellaTest-%1.lock").arg(::getuid())));
    QVERIFY(lock.tryLock(0));
    kcstranger::Server stranger(socketPath(runtime));
    QVERIFY(stranger.isValid());

    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(app.isRunning());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^KcSingleApplication::sendMessage: .* is served by user 65534, "
                                           "not by this user; nothing sent$")));
    QCOMPARE(app.sendMessage(QStringLiteral("open\n/home/someone/private.mp3"), kctest::waitMs(5000)),
             KcSingleApplication::Delivery::NoAnswer);
    QCOMPARE(stranger.received(), 0);
}

// The running instance takes no message from another user's process, even
// when the socket is open to everyone.
void TestKcSingleApplication::aStrangersMessageIsNotTaken()
{
    if (!kcstranger::isOtherUser())
        QSKIP("only root can be another user here");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(!app.isRunning());
    QSignalSpy received(&app, &KcSingleApplication::messageReceived);
    QTRY_VERIFY(QFile::exists(socketPath(runtime)));
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::Permissions(0x7711)));
    QVERIFY(QFile::setPermissions(socketPath(runtime), QFileDevice::Permissions(0x7777)));

    QTest::ignoreMessage(QtWarningMsg, "KcMessageListener: a connection of user 65534 refused");
    QCOMPARE(kcstranger::send(socketPath(runtime), frame("open\n/etc/shadow")), 0);
    // Its own user is still heard, after the stranger.
    QLocalSocket own;
    own.connectToServer(socketPath(runtime));
    QVERIFY(own.waitForConnected(kctest::waitMs(5000)));
    own.write(frame("activate"));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("activate"));
}

// A runtime folder whose socket path does not fit a socket address keeps
// the socket all the same, reached through a descriptor of the folder;
// nothing goes to the temporary folder, which others share.
void TestKcSingleApplication::aSocketPathTooLongStaysInItsFolder()
{
    QTemporaryDir base;
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QString runtime = base.filePath(QString(120, QLatin1Char('r')));
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    {
        KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
        QVERIFY(!app.isRunning());
        QSignalSpy received(&app, &KcSingleApplication::messageReceived);
        const QString socket = runtime + QStringLiteral("/KestrellaTest-%1.socket").arg(::getuid());
        QTRY_VERIFY(QFileInfo(socket).exists());
        QCOMPARE(QFileInfo(socket).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        const int folder = ::open(QFile::encodeName(runtime).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QLocalSocket own;
        own.connectToServer(
            QStringLiteral("/proc/self/fd/%1/KestrellaTest-%2.socket").arg(folder).arg(::getuid()));
        QVERIFY(own.waitForConnected(kctest::waitMs(5000)));
        own.write(frame("activate"));
        QTRY_COMPARE(received.size(), 1);
        own.abort();
        ::close(folder);
    }
    qunsetenv("TMPDIR");
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
}

QTEST_APPLESS_MAIN(TestKcSingleApplication)
#include "tst_kcsingleapplication.moc"
