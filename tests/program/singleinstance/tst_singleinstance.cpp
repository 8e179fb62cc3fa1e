// The player as a process: one instance per user, the second start hands
// over "activate" and leaves at once, a crashed instance does not block the
// next start, and SIGTERM ends the player through its normal quit path.
// Without a private XDG_RUNTIME_DIR the lock lives in a private folder of
// the user's data; a folder another user made or can write in, a socket path
// too long for a socket address and a stranger serving a socket never make a
// second player, nor hand a path to the stranger.
// A path on a mount that never answers holds neither the player nor its quit,
// and what a second start cannot open is told as at the first start. A
// station's address plays as a file does, from the command line and from a
// second start. A thousand connections that send nothing, to a player that
// may open 1024 descriptors, are closed in time and later hand-overs still
// arrive; so do hand-overs of well over a megabyte of paths. The previous
// release, which kept its lock and socket in the temporary folder, and this
// one make one player whichever starts first.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kcdeadmount.h"
#include "tests/fixtures/kcstranger.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/playerrunner.h"
#include "tests/fixtures/programfolder.h"
#include "tests/platform/net/icytestserver.h"

#include <QtTest>

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
const QByteArray Running("Running with arguments: ");
const QByteArray Activated("message received: activate");
const QByteArray Quitting("CQuitProcessor::onAboutToQuit");
const QByteArray InterfaceBuilt("Interface built");

// The debug lines these tests wait for are off in a release build unless
// asked for.
const QByteArray DebugRules("default.debug=true;kestrella.*.debug=true");

// Waits until a started player runs its event loop as the first instance.
bool waitUntilRunning(PlayerRunner &runner, int count)
{
    return QTest::qWaitFor([&] { return runner.logText().count(Running) == count; }, kctest::waitMs(60000));
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("QT_LOGGING_RULES", DebugRules); }
    void secondStartActivatesFirst();
    void staleLockAfterKill();
    void sigtermQuitsCleanly();
    void withoutRuntimeFolderAPrivateOneIsUsed();
    void aSecondStartFindsOnlyItsOwnPlayer_data();
    void aSecondStartFindsOnlyItsOwnPlayer();
    void anInstanceThatDoesNotAnswerIsReported();
    void aPathOnADeadMountHoldsNothing();
    void whatASecondStartCannotOpenIsTold();
    void anAddressPlaysAsAFileDoes_data();
    void anAddressPlaysAsAFileDoes();
    void idleConnectionsAreClosedAndHandOversGoOn();
    void aLongHandOverReachesThePlayer_data();
    void aLongHandOverReachesThePlayer();
    void thePreviousReleaseAndThisOneMakeOnePlayer();
};

namespace
{
// The runner's environment without XDG_RUNTIME_DIR, with a temporary folder
// of the test's own; the private folder the player uses then.
QProcessEnvironment withoutRuntimeFolder(const PlayerRunner &runner, QString &privateFolder)
{
    QProcessEnvironment env = runner.environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString temporary = runner.homePath() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    env.insert(QStringLiteral("TMPDIR"), temporary);
    privateFolder = runner.dataPath() + QStringLiteral("/instance");
    return env;
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser | QFileDevice::ExeUser;
} // namespace

void TestSingleInstance::secondStartActivatesFirst()
{
    PlayerRunner runner;
    QVERIFY(runner.isValid());
    QProcess *first = runner.start({QStringLiteral("first-argument")});
    QVERIFY(first);
    QVERIFY(waitUntilRunning(runner, 1));

    // The second start leaves on its own once it handed over.
    QProcess *second = runner.start({QStringLiteral("second-argument")});
    QVERIFY(second);
    QVERIFY(second->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QVERIFY2(runner.waitForOutput(first, Activated, 60000), runner.output(first).constData());

    // Only the start that runs logs what it was given. (The running player
    // may by now have told that it cannot open "second-argument": only the
    // lines of the arguments count here.)
    QByteArrayList running;
    for (const QByteArray &line : runner.logText().split('\n'))
        if (line.contains(Running))
            running << line;
    QCOMPARE(running.size(), 1);
    QVERIFY(running.first().contains("first-argument"));
    QVERIFY(!running.first().contains("second-argument"));
}

void TestSingleInstance::staleLockAfterKill()
{
    PlayerRunner runner;
    QProcess *first = runner.start();
    QVERIFY(first);
    QVERIFY(waitUntilRunning(runner, 1));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(kctest::waitMs(60000)));

    QProcess *next = runner.start();
    QVERIFY(next);
    QVERIFY2(waitUntilRunning(runner, 2), runner.logText().constData());
    QCOMPARE(next->state(), QProcess::Running);

    // And it is the running instance now: a further start hands over.
    QProcess *third = runner.start();
    QVERIFY(third);
    QVERIFY(third->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(runner.waitForOutput(next, Activated, 60000));
}

void TestSingleInstance::sigtermQuitsCleanly()
{
    PlayerRunner runner;
    QProcess *player = runner.start();
    QVERIFY(player);
    QVERIFY(waitUntilRunning(runner, 1));
    player->terminate(); // SIGTERM
    // Not killed by the signal, also when the start-up waits in a modal box:
    // a signal during the start-up is handled once the event loop runs.
    QVERIFY(player->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(player->exitStatus(), QProcess::NormalExit);
    QVERIFY2(runner.output(player).contains(Quitting), runner.output(player).constData());
    QCOMPARE(player->exitCode(), 0);
}

void TestSingleInstance::withoutRuntimeFolderAPrivateOneIsUsed()
{
    PlayerRunner runner;
    QString folder;
    const QProcessEnvironment env = withoutRuntimeFolder(runner, folder);
    // Found open to everyone, it is closed before the lock goes in.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    QProcess *first = runner.start({}, env);
    QVERIFY(first);
    QVERIFY(waitUntilRunning(runner, 1));
    QCOMPARE(QFileInfo(folder).permissions(), OwnerOnly);
    QVERIFY(QFile::exists(folder + QStringLiteral("/Kestrella-%1.claim").arg(::getuid())));

    QProcess *second = runner.start({}, env);
    QVERIFY(second);
    QVERIFY(second->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(runner.waitForOutput(first, Activated, 60000));
}

// Each row gives the player a place for its lock and socket that was made
// or taken by someone else first: a stranger serves a socket where the
// player once looked (holding the lock there where it could), and the test
// holds that lock for the stranger. Both starts meet in a private folder
// of the user's, the second hands its path to the first, and the stranger
// receives nothing. As root the stranger is the user "nobody"; otherwise
// the test's own processes stand in for one.
void TestSingleInstance::aSecondStartFindsOnlyItsOwnPlayer_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("runtime folder of another user") << "other";
    QTest::newRow("runtime folder open to everyone") << "open";
    QTest::newRow("runtime folder too long for a socket") << "long";
    QTest::newRow("no runtime folder, the temporary one squatted") << "unset";
}

void TestSingleInstance::aSecondStartFindsOnlyItsOwnPlayer()
{
    QFETCH(QString, place);
    PlayerRunner runner;
    QString privateFolder;
    QProcessEnvironment env = withoutRuntimeFolder(runner, privateFolder);
    const QString temporary = env.value(QStringLiteral("TMPDIR"));
    const QString base = QStringLiteral("/Kestrella-%1").arg(::getuid());
    // Where the stranger waits: the folder it made or can write in.
    QString squatted = runner.homePath() + QStringLiteral("/squatted");
    std::unique_ptr<QLockFile> strangersLock;
    if (place == QLatin1String("long")) {
        privateFolder = runner.homePath() + QLatin1Char('/') + QString(110, QLatin1Char('r'));
        QVERIFY(QDir().mkdir(privateFolder));
        QVERIFY(QFile::setPermissions(privateFolder, OwnerOnly));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), privateFolder);
        // A socket name without a folder went to the temporary folder.
        squatted = temporary;
    } else {
        if (place == QLatin1String("unset"))
            squatted = temporary + QStringLiteral("/kestrella-%1").arg(::getuid());
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), squatted);
        QVERIFY(QDir().mkpath(squatted));
        QVERIFY(QFile::setPermissions(squatted, QFileDevice::Permissions(0x7777)));
        if (place != QLatin1String("open") && kcstranger::isOtherUser())
            QCOMPARE(::chown(QFile::encodeName(squatted).constData(), kcstranger::Nobody, kcstranger::Nobody),
                     0);
        // Held by this test, a live process, until the row ends.
        strangersLock = std::make_unique<QLockFile>(squatted + base + QStringLiteral(".lock"));
        QVERIFY(strangersLock->tryLock(0));
    }
    kcstranger::Server stranger(squatted + base +
                                (place == QLatin1String("long") ? QString() : QStringLiteral(".socket")));
    QVERIFY(stranger.isValid());

    QProcess *first = runner.start({}, env);
    QVERIFY(first);
    QVERIFY2(waitUntilRunning(runner, 1), runner.output(first).constData());
    QProcess *second = runner.start({runner.homePath() + QStringLiteral("/private.mp3")}, env);
    QVERIFY(second);
    QVERIFY(second->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(runner.waitForOutput(first, Activated, 60000), runner.output(first).constData());
    QVERIFY2(runner.waitForLog(
                 "no such file or folder: " + QFile::encodeName(runner.homePath()) + "/private.mp3", 60000),
             runner.logText().constData());
    QCOMPARE(stranger.received(), 0);
    QVERIFY(QFile::exists(privateFolder + base + QStringLiteral(".claim")));
    QCOMPARE(QFileInfo(privateFolder).permissions(), OwnerOnly);
    QCOMPARE(QFileInfo(privateFolder).ownerId(), ::getuid());
}

void TestSingleInstance::anInstanceThatDoesNotAnswerIsReported()
{
    // The claim is held by a live process that never listens: this test.
    PlayerRunner runner;
    QString folder;
    QProcessEnvironment env = withoutRuntimeFolder(runner, folder);
    const QString boxes = runner.homePath() + QStringLiteral("/boxes.txt");
    env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), boxes);
    QVERIFY(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QLockFile lock(folder + QStringLiteral("/Kestrella-%1.claim").arg(::getuid()));
    QVERIFY(lock.tryLock(0));

    QProcess *player = runner.start({}, env);
    QVERIFY(player);
    QVERIFY(player->waitForFinished(kctest::waitMs(30000)));
    const QByteArray said("holds the instance lock but did not answer");
    QVERIFY2(runner.output(player).contains(said), runner.output(player).constData());
    QVERIFY(runner.logText().contains(said));
    // The user is told in a box, not only in the log.
    QFile told(boxes);
    QVERIFY(told.open(QIODevice::ReadOnly));
    QVERIFY2(told.readAll().contains("Kestrella is running already, but it does not answer"),
             runner.logText().constData());
}

namespace
{
// Starts the player of folder a second time, from its "music" folder, and
// waits until it has handed its arguments over and ended.
bool handOver(ProgramFolder &folder, const QStringList &arguments, QByteArray &printed)
{
    QProcess second;
    second.setProcessEnvironment(folder.player()->processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.setWorkingDirectory(folder.path(QStringLiteral("music")));
    second.start(folder.path(QStringLiteral("program/kestrella")), arguments);
    const bool ended = second.waitForFinished(kctest::waitMs(60000));
    printed = second.readAll();
    return ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

// Waits until the player of folder has logged that path (below folder) is
// no file or folder, as it tells the user.
bool toldMissing(ProgramFolder &folder, const QString &path)
{
    const QByteArray line = "no such file or folder: " + QFile::encodeName(folder.path(path));
    return folder.waitFor([&] { return folder.logText().contains(line); }, 60000);
}
} // namespace

void TestSingleInstance::aPathOnADeadMountHoldsNothing()
{
    KcDeadMount mount;
    if (!mount.isValid())
        QSKIP(qPrintable(QStringLiteral("no dead mount here: ") + mount.error()));
    ProgramFolder folder;
    QVERIFY(folder.make({}));
    folder.launcher = mount.enter();
    QVERIFY(folder.start({mount.path() + QStringLiteral("/song.mp3")}));
    QVERIFY2(folder.waitFor([&] { return folder.printedSoFar().contains(InterfaceBuilt); }, 60000),
             folder.logText().constData());

    // The player answers a second start while its path hangs in the kernel.
    QByteArray printed;
    QVERIFY2(handOver(folder, {}, printed), printed.constData());
    QVERIFY2(!printed.contains("did not answer"), printed.constData());
    // The dead path is given up after a bounded wait, and told.
    QVERIFY2(
        folder.waitFor(
            [&] { return folder.logText().contains("did not answer: " + QFile::encodeName(mount.path())); },
            60000),
        folder.logText().constData());
    // And the player still takes what a second start hands over.
    QVERIFY2(handOver(folder, {QStringLiteral("nosuch.mp3")}, printed), printed.constData());
    QVERIFY2(toldMissing(folder, QStringLiteral("music/nosuch.mp3")), folder.logText().constData());

    // SIGTERM ends it within 5 s, with the stat still waiting on the mount.
    QElapsedTimer elapsed;
    elapsed.start();
    ::kill(pid_t(folder.player()->processId()), SIGTERM);
    QVERIFY2(folder.player()->waitForFinished(kctest::waitMs(5000)), folder.player()->readAll().constData());
    QCOMPARE(folder.player()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(folder.player()->exitCode(), 0);
    qInfo("ended %lld ms after SIGTERM", elapsed.elapsed());
}

// A file that names nothing and addresses, handed to a running player: the
// missing file is named as at the first start, each address (ftp as http) is
// opened as a station.
void TestSingleInstance::whatASecondStartCannotOpenIsTold()
{
    ProgramFolder folder;
    QVERIFY(folder.make({}));
    QVERIFY(folder.start());
    QVERIFY(folder.waitFor([&] { return folder.printedSoFar().contains(InterfaceBuilt); }, 60000));
    QByteArray printed;
    QVERIFY2(handOver(folder,
                      {QStringLiteral("nosuch.mp3"), QStringLiteral("http://radio.invalid/stream"),
                       QStringLiteral("ftp://radio.invalid/a.mp3")},
                      printed),
             printed.constData());
    QVERIFY2(toldMissing(folder, QStringLiteral("music/nosuch.mp3")), folder.logText().constData());
    QByteArray output;
    QVERIFY2(folder.waitFor(
                 [&] {
                     folder.player()->waitForReadyRead(100);
                     output += folder.player()->readAll();
                     return output.contains("station added: http://radio.invalid/stream") &&
                            output.contains("station added: ftp://radio.invalid/a.mp3");
                 },
                 60000),
             output.constData());
    QCOMPARE(folder.quit(60000), 0);
}

void TestSingleInstance::anAddressPlaysAsAFileDoes_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("command line") << false;
    QTest::newRow("second start") << true;
}

// A station on 127.0.0.1 named on the command line, or handed to a running
// player, opens into a new "Temp" playlist and plays: the silent device
// hears it.
void TestSingleInstance::anAddressPlaysAsAFileDoes()
{
    QFETCH(bool, handedOver);
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.mp2"));
    QProcess ffmpeg;
    QStringList arguments{
        "-v",  "error", "-f",   "lavfi", "-i",   "sine=frequency=440:sample_rate=44100:duration=20",
        "-ac", "2",     "-c:a", "mp2",   "-b:a", "128k",
        "-f",  "mp2"};
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments << tone);
    QVERIFY(ffmpeg.waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(ffmpeg.exitCode(), 0);
    QFile file(tone);
    QVERIFY(file.open(QIODevice::ReadOnly));
    IcyTestServer station(file.readAll());
    const QString address = QString::fromLatin1(station.url("/stream"));

    ProgramFolder folder;
    QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so")}));
    QVERIFY(folder.start(handedOver ? QStringList() : QStringList{address}));
    QVERIFY(folder.waitFor([&] { return folder.printedSoFar().contains(InterfaceBuilt); }, 60000));
    if (handedOver) {
        QByteArray printed;
        QVERIFY2(handOver(folder, {address}, printed), printed.constData());
    }
    QVERIFY2(folder.waitFor([&] { return QFile(folder.path(QStringLiteral("tap.wav"))).size() > 44 + 8000; },
                            90000),
             folder.logText().constData());
    QVERIFY(station.connectionsTotal() > 0);
    QCOMPARE(folder.quit(60000), 0);
}

namespace
{
// Opens up to count connections to the socket at path that send nothing;
// their descriptors (those the kernel took).
std::vector<int> connectIdle(const QString &path, int count)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    std::vector<int> connections;
    for (int i = 0; i < count; ++i) {
        const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (handle < 0)
            break;
        if (::connect(handle, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            connections.push_back(handle);
        else
            ::close(handle);
    }
    return connections;
}

// Whether the other end closed the connection.
bool closedByPeer(int handle)
{
    char byte = 0;
    return ::recv(handle, &byte, 1, MSG_DONTWAIT) == 0;
}
} // namespace

void TestSingleInstance::idleConnectionsAreClosedAndHandOversGoOn()
{
    ProgramFolder folder;
    QVERIFY(folder.make({}));
    folder.launcher =
        QStringList{QStringLiteral("prlimit"), QStringLiteral("--nofile=1024"), QStringLiteral("--")};
    QVERIFY(folder.start());
    QVERIFY(folder.waitFor([&] { return folder.printedSoFar().contains(InterfaceBuilt); }, 60000));
    const QString socket = folder.path(QStringLiteral("home/.runtime/Kestrella-%1.socket").arg(::getuid()));

    std::vector<int> idle = connectIdle(socket, 1000);
    QVERIFY(!idle.empty());
    const auto close = qScopeGuard([&] {
        for (const int handle : idle)
            ::close(handle);
    });
    // Each is closed once it has waited its time without a whole message;
    // those the player had no room for meanwhile are taken as others end.
    QVERIFY2(folder.waitFor([&] { return std::all_of(idle.begin(), idle.end(), closedByPeer); }, 120000),
             folder.printedSoFar().constData());
    QCOMPARE(folder.player()->state(), QProcess::Running);
    QVERIFY(QFileInfo(socket).exists());
    QVERIFY2(!folder.printedSoFar().contains("Too many open files"), folder.printedSoFar().constData());

    QByteArray printed;
    QVERIFY2(handOver(folder, {QStringLiteral("nosuch.mp3")}, printed), printed.constData());
    QVERIFY2(toldMissing(folder, QStringLiteral("music/nosuch.mp3")), folder.logText().constData());
    QCOMPARE(folder.quit(60000), 0);
}

// Files named on a second start's command line that together take well over
// the megabyte one part of a message holds, percent-encoded as they travel:
// the running player is handed every one of them.
void TestSingleInstance::aLongHandOverReachesThePlayer_data()
{
    QTest::addColumn<QStringList>("names");
    QStringList latin;
    for (int i = 0; i < 12000; ++i)
        latin << QStringLiteral("%1.mp3").arg(i, 90, 10, QLatin1Char('0'));
    QStringList cyrillic;
    for (int i = 0; i < 3000; ++i)
        cyrillic << QStringLiteral("%1 Песня о далёкой родине и о летнем вечере у реки.mp3").arg(i);
    QTest::newRow("12,000 names of 94 characters") << latin;
    QTest::newRow("3,000 Cyrillic names") << cyrillic;
}

void TestSingleInstance::aLongHandOverReachesThePlayer()
{
    QFETCH(QStringList, names);
    ProgramFolder folder;
    QVERIFY(folder.make({}));
    for (const QString &name : std::as_const(names)) {
        QFile file(folder.path(QStringLiteral("music/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(folder.start());
    QVERIFY(folder.waitFor([&] { return folder.printedSoFar().contains(InterfaceBuilt); }, 60000));

    QByteArray printed;
    QVERIFY2(handOver(folder, names, printed), printed.constData());
    QVERIFY2(!printed.contains("did not answer"), printed.constData());
    const QByteArray handed = "KcSecondStart: " + QByteArray::number(names.size()) + " paths handed over";
    QVERIFY2(folder.waitFor([&] { return folder.printedSoFar().contains(handed); }, 60000),
             folder.printedSoFar().right(2000).constData());
    QCOMPARE(folder.quit(60000), 0);
}

namespace
{
// A message as both releases frame it when it is short: its length, then its
// bytes.
QByteArray framed(const QByteArray &text)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << quint32(text.size());
    return bytes + text;
}
} // namespace

// Without a runtime folder the previous release kept its lock and socket in
// "$TMPDIR/kestrella-<uid>". A start of it while this release runs finds
// that lock held and hands over to the socket there; a start of this
// release while the previous one runs hands over to it.
void TestSingleInstance::thePreviousReleaseAndThisOneMakeOnePlayer()
{
    PlayerRunner runner;
    QString privateFolder;
    QProcessEnvironment env = withoutRuntimeFolder(runner, privateFolder);
    // Short enough for the previous release to keep its socket beside its
    // lock (a longer path went to the temporary folder itself, which this
    // release does not serve).
    QTemporaryDir temporary(QStringLiteral("/tmp/kc-XXXXXX"));
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    const QString folder = temporary.path() + QStringLiteral("/kestrella-%1").arg(::getuid());
    const QString base = folder + QStringLiteral("/Kestrella-%1").arg(::getuid());

    QProcess *player = runner.start({}, env);
    QVERIFY(player);
    QVERIFY(waitUntilRunning(runner, 1));
    {
        QLockFile previousLock(base + QStringLiteral(".lock"));
        previousLock.setStaleLockTime(0);
        QVERIFY(!previousLock.tryLock(0));
        QCOMPARE(previousLock.error(), QLockFile::LockFailedError);
        // The player listens on a thread of its own, maybe not yet.
        QLocalSocket socket;
        QVERIFY(QTest::qWaitFor(
            [&] {
                socket.connectToServer(base + QStringLiteral(".socket"));
                return socket.waitForConnected(1000);
            },
            kctest::waitMs(10000)));
        socket.write(framed("activate"));
        char answer = 0;
        QVERIFY(socket.waitForReadyRead(kctest::waitMs(5000)) && socket.getChar(&answer));
        QCOMPARE(answer, '\x06');
    }
    QVERIFY(runner.waitForOutput(player, Activated, 60000));
    player->terminate();
    QVERIFY(player->waitForFinished(kctest::waitMs(60000)));

    // The previous release runs now: its lock, and its server, which reads
    // one message a connection and acknowledges it.
    QLockFile previousLock(base + QStringLiteral(".lock"));
    QVERIFY(previousLock.tryLock(0));
    QLocalServer previous;
    QVERIFY(previous.listen(base + QStringLiteral(".socket")));
    QStringList received;
    connect(&previous, &QLocalServer::newConnection, &previous, [&] {
        QLocalSocket *socket = previous.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [&received, socket] {
            quint32 size = 0;
            QDataStream(socket->peek(4)) >> size;
            if (socket->bytesAvailable() < 4 + qint64(size))
                return;
            socket->skip(4);
            received << QString::fromUtf8(socket->read(size));
            socket->putChar(0x06);
        });
    });
    QProcess *second = runner.start({runner.homePath() + QStringLiteral("/song.mp3")}, env);
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, kctest::waitMs(30000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(received.size(), 2);
    QCOMPARE(received.first(), QStringLiteral("activate"));
    QCOMPARE(received.last(), QStringLiteral("open\n") + runner.homePath() + QStringLiteral("/song.mp3"));
    QCOMPARE(runner.logText().count(Running), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
