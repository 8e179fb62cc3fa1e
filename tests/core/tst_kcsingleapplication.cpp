// The single-instance layer inside one process: the order in which a running
// instance gives up its socket and its claim, a message answered while the
// GUI thread is busy, the user checked at both ends of the socket, a socket
// path too long for a socket address, connections that send no whole
// message, a socket file that goes, messages of several megabytes, and the
// previous release's lock and socket, met in either order.
#include "platform/singleapplication/kcinstanceclaim.h"
#include "platform/singleapplication/kcmessagelistener.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "tests/fixtures/kcstranger.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <mutex>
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
    void aConnectionWithoutAWholeMessageIsClosed_data();
    void aConnectionWithoutAWholeMessageIsClosed();
    void aRemovedSocketIsListenedAgain();
    void aLongMessageArrivesWhole_data();
    void aLongMessageArrivesWhole();
    void aRunningPreviousReleaseIsTheInstance();
    void thePreviousReleaseFindsThisOne();
};

void TestKcSingleApplication::socketGoesBeforeTheLock()
{
    // A server closing after the lock was released would remove the socket
    // that the next instance, holding the lock by then, listens on.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString claimPath = runtime.filePath(QStringLiteral("KestrellaTest-%1.claim").arg(::getuid()));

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
        [&] { lockHeldWhenTheServerWent = KcInstanceClaim::isHeld(claimPath); }, Qt::DirectConnection);
    app.reset();
    QVERIFY(lockHeldWhenTheServerWent);
    QVERIFY(!QFile::exists(socketPath(runtime)));
    QVERIFY(!KcInstanceClaim::isHeld(claimPath));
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

namespace
{
// Connects to the socket at path, waiting for its server up to 10 s.
bool connectTo(QLocalSocket &socket, const QString &path)
{
    QDeadlineTimer deadline(kctest::waitMs(10000));
    while (!deadline.hasExpired()) {
        socket.connectToServer(path);
        if (socket.waitForConnected(1000))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Sends framed on a connection of its own from another thread, while the
// test's thread turns its event loop; the answer byte, or 0.
char sendFromAThread(const QString &path, const QByteArray &framed)
{
    std::atomic<char> answer = 0;
    std::atomic<bool> done = false;
    std::thread sender([&] {
        QLocalSocket socket;
        if (connectTo(socket, path)) {
            socket.write(framed);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kctest::waitMs(10000))) {
            }
            char byte = 0;
            if (socket.waitForReadyRead(kctest::waitMs(10000)) && socket.getChar(&byte))
                answer = byte;
        }
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done.load(); }, kctest::waitMs(30000)))
        qWarning("sendFromAThread: the sender did not end");
    sender.join();
    return answer;
}
} // namespace

// A connection is closed when it has not sent a whole message within a few
// seconds, and at once when it claims more than a message may hold; the
// instance goes on taking messages.
void TestKcSingleApplication::aConnectionWithoutAWholeMessageIsClosed_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("half a length") << QByteArray("\0\0", 2) << false;
    QTest::newRow("half a message") << frame("activate").left(8) << false;
    QTest::newRow("a part and no end")
        << KcMessageListener::frame(QByteArray(1536 * 1024, 'x')).left(4 + (1 << 20) + 10) << false;
    QTest::newRow("a length of 1 GiB") << QByteArray("\x40\0\0\0activate", 12) << true;
}

void TestKcSingleApplication::aConnectionWithoutAWholeMessageIsClosed()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, tooLong);
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QSignalSpy received(&app, &KcSingleApplication::messageReceived);
    if (tooLong)
        QTest::ignoreMessage(QtWarningMsg,
                             "KcMessageListener: a message longer than it may be; connection closed");

    QLocalSocket idle;
    QVERIFY(connectTo(idle, socketPath(runtime)));
    idle.write(sent);
    QVERIFY(idle.waitForBytesWritten(kctest::waitMs(5000)) || sent.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QLocalSocket::UnconnectedState,
                              kctest::waitMs(3 * KcMessageListener::MessageTimeoutMs));
    QCOMPARE(received.size(), 0);

    QCOMPARE(sendFromAThread(socketPath(runtime), frame("activate")), KcMessageListener::Ack);
    QTRY_COMPARE(received.size(), 1);
}

// Removed by someone while the instance runs, the socket is made again, and
// messages reach the instance through it.
void TestKcSingleApplication::aRemovedSocketIsListenedAgain()
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QSignalSpy received(&app, &KcSingleApplication::messageReceived);
    QTRY_VERIFY(QFileInfo::exists(socketPath(runtime)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^KcListeningSocket: the socket .* went; listening "
                                                          "there again$"));
    QVERIFY(QFile::remove(socketPath(runtime)));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath(runtime)), kctest::waitMs(10000));
    QCOMPARE(sendFromAThread(socketPath(runtime), KcMessageListener::frame("activate")),
             KcMessageListener::Ack);
    QTRY_COMPARE(received.size(), 1);
}

// A second start's paths, percent-encoded as it sends them, over a megabyte:
// twelve thousand names of 94 characters, three thousand Cyrillic ones.
void TestKcSingleApplication::aLongMessageArrivesWhole_data()
{
    QTest::addColumn<QString>("message");
    QStringList latin;
    for (int i = 0; i < 12000; ++i)
        latin << QStringLiteral("/home/user/music/%1.mp3").arg(i, 90, 10, QLatin1Char('0'));
    QStringList cyrillic;
    for (int i = 0; i < 3000; ++i)
        cyrillic << QString::fromLatin1(QStringLiteral("/home/user/музыка/%1 Песня о далёкой родине.mp3")
                                            .arg(i)
                                            .repeated(2)
                                            .toUtf8()
                                            .toPercentEncoding("/"));
    QTest::newRow("12,000 long paths") << QStringLiteral("open\n") + latin.join(QLatin1Char('\n'));
    QTest::newRow("3,000 Cyrillic paths") << QStringLiteral("open\n") + cyrillic.join(QLatin1Char('\n'));
}

void TestKcSingleApplication::aLongMessageArrivesWhole()
{
    QFETCH(QString, message);
    QVERIFY(message.size() > (1 << 20));
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QSignalSpy received(&app, &KcSingleApplication::messageReceived);
    QCOMPARE(sendFromAThread(socketPath(runtime), KcMessageListener::frame(message.toUtf8())),
             KcMessageListener::Ack);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), message);
}

namespace
{
// The previous release as it ran: its lock taken by QLockFile in
// "$TMPDIR/kestrella-<uid>", its socket beside it, each message one length
// word and its bytes, acknowledged once read.
class PreviousRelease
{
public:
    explicit PreviousRelease(const QString &temporary)
        : folder(temporary + QStringLiteral("/kestrella-%1").arg(::getuid())),
          lock(folder + QStringLiteral("/KestrellaTest-%1.lock").arg(::getuid()))
    {
        QDir().mkpath(folder);
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        running = lock.tryLock(0);
        server.reset(QThread::create([this] { serve(); }));
        server->start();
    }
    ~PreviousRelease()
    {
        stop = true;
        server->wait();
    }
    bool isRunning() const { return running && listening; }
    QStringList messages() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return received;
    }
    const QString folder;

private:
    void serve()
    {
        QLocalServer local;
        listening = local.listen(folder + QStringLiteral("/KestrellaTest-%1.socket").arg(::getuid()));
        while (!stop) {
            if (!local.waitForNewConnection(50))
                continue;
            std::unique_ptr<QLocalSocket> socket(local.nextPendingConnection());
            quint32 size = 0;
            while (socket->bytesAvailable() < 4 && socket->waitForReadyRead(5000)) {
            }
            QDataStream(socket->read(4)) >> size;
            while (socket->bytesAvailable() < size && socket->waitForReadyRead(5000)) {
            }
            {
                std::lock_guard<std::mutex> guard(mutex);
                received << QString::fromUtf8(socket->read(size));
            }
            socket->putChar(0x06);
            socket->waitForBytesWritten(5000);
        }
    }

    QLockFile lock;
    bool running = false;
    std::atomic<bool> listening = false;
    std::atomic<bool> stop = false;
    mutable std::mutex mutex;
    QStringList received;
    std::unique_ptr<QThread> server;
};

// No runtime folder: the previous release's place is in the temporary
// folder, this release's in the data folder of home.
struct WithoutRuntimeFolder {
    WithoutRuntimeFolder()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    }
    ~WithoutRuntimeFolder()
    {
        qputenv("HOME", oldHome);
        qunsetenv("TMPDIR");
    }
    QString claimPath() const
    {
        return home.filePath(QStringLiteral(".Kestrella/instance/KestrellaTest-%1.claim").arg(::getuid()));
    }
    const QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir home;
    QTemporaryDir temporary;
};
} // namespace

// The previous release runs: a start of this one is the second start, and
// hands over to it; a hand-over longer than any instance takes is refused
// before anything is sent.
void TestKcSingleApplication::aRunningPreviousReleaseIsTheInstance()
{
    WithoutRuntimeFolder place;
    PreviousRelease previous(place.temporary.path());
    QTRY_VERIFY(previous.isRunning());

    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(app.isRunning());
    QVERIFY(!KcInstanceClaim::isHeld(place.claimPath()));
    QCOMPARE(app.sendMessage(QStringLiteral("activate"), kctest::waitMs(5000)),
             KcSingleApplication::Delivery::Received);
    QCOMPARE(app.sendMessage(QStringLiteral("open\n") +
                                 QString(int(KcSingleApplication::MaxMessageBytes), QLatin1Char('x')),
                             kctest::waitMs(5000)),
             KcSingleApplication::Delivery::TooLarge);
    QCOMPARE(previous.messages(), QStringList{QStringLiteral("activate")});
}

// This release runs: the previous release, started then, finds its lock
// held by a live process and hands over to its socket.
void TestKcSingleApplication::thePreviousReleaseFindsThisOne()
{
    WithoutRuntimeFolder place;
    KcSingleApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(!app.isRunning());
    QVERIFY(KcInstanceClaim::isHeld(place.claimPath()));
    QSignalSpy received(&app, &KcSingleApplication::messageReceived);

    const QString folder = place.temporary.filePath(QStringLiteral("kestrella-%1").arg(::getuid()));
    QLockFile previousLock(folder + QStringLiteral("/KestrellaTest-%1.lock").arg(::getuid()));
    previousLock.setStaleLockTime(0);
    QVERIFY(!previousLock.tryLock(0));
    QCOMPARE(previousLock.error(), QLockFile::LockFailedError);
    QCOMPARE(sendFromAThread(folder + QStringLiteral("/KestrellaTest-%1.socket").arg(::getuid()),
                             frame("activate")),
             KcMessageListener::Ack);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("activate"));
}

QTEST_APPLESS_MAIN(TestKcSingleApplication)
#include "tst_kcsingleapplication.moc"
