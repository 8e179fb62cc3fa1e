// The real player on a full disk: its data folder on a small file system of
// the test's own that has no room left, no runtime folder, so that the
// instance claim and socket lie on the full disk too. The start names the
// full disk in its box, two starts make one player, and a start after a
// kill -9 (its write-ahead log, claim and socket left behind) is told in a
// box instead of ending without a word.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/smallfilesystem.h"

#include <QtTest>

#include <signal.h>

class TestFullDiskStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test starts with the player running on the small file system,
    // which still has room.
    void init();
    void cleanup();
    void aFullDiskIsNamedAndMakesOnePlayer();
    void aStartAfterAKillOnAFullDiskIsTold();

private:
    // A program folder whose data folder is a small file system, without a
    // runtime folder; empty when it cannot be made, else why not.
    QString prepare();
    // Starts the player with a real box (nobody answers it) besides the one
    // the folder started; the process, owned by the caller.
    std::unique_ptr<QProcess> startAnother(bool realBoxes);

    ProgramFolder folder;
    bool mounted = false;
};

void TestFullDiskStart::init()
{
    const QString refused = prepare();
    if (!refused.isEmpty())
        QSKIP(qPrintable("no small file system can be mounted here (" + refused + ")"));
    mounted = true;
    QVERIFY(folder.start());
    QVERIFY(folder.waitFor([&] { return folder.printedSoFar().contains("Interface built"); }, 60000));
}

void TestFullDiskStart::cleanup()
{
    if (mounted)
        kctest::unmountSmallFileSystem(folder.dataPath());
    mounted = false;
}

QString TestFullDiskStart::prepare()
{
    if (!folder.make({kctree::testPlugins("/fake_soundengine.so")}))
        return QStringLiteral("no program folder");
    if (!QDir().mkpath(folder.dataPath()) || !QDir().mkpath(folder.path(QStringLiteral("tmp"))))
        return QStringLiteral("no data folder");
    folder.environment[QStringLiteral("XDG_RUNTIME_DIR")] = QString();
    folder.environment[QStringLiteral("TMPDIR")] = folder.path(QStringLiteral("tmp"));
    folder.environment[QStringLiteral("QT_LOGGING_RULES")] =
        QStringLiteral("kestrella.program.debug=true;kestrella.singleapplication.debug=true");
    return kctest::mountSmallFileSystem(folder.dataPath(), "8m");
}

std::unique_ptr<QProcess> TestFullDiskStart::startAnother(bool realBoxes)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = folder.player()->processEnvironment();
    if (realBoxes)
        env.remove(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setWorkingDirectory(folder.path(QStringLiteral("music")));
    process->start(folder.path(QStringLiteral("program/kestrella")));
    return process;
}

namespace
{
bool waitForOutput(QProcess &process, QByteArray &printed, const QByteArray &text)
{
    QDeadlineTimer deadline(kctest::waitMs(60000));
    while (!printed.contains(text) && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        printed += process.readAll();
    }
    return printed.contains(text);
}
} // namespace

void TestFullDiskStart::aFullDiskIsNamedAndMakesOnePlayer()
{
    // The first start has made the database and the settings; it quits.
    QCOMPARE(folder.quit(60000), 0);
    kctest::fillFileSystem(folder.dataPath());

    // The first of two starts waits in its box, which nobody answers; the
    // second hands over to it and ends.
    std::unique_ptr<QProcess> first = startAnother(true);
    QByteArray printed;
    QVERIFY2(waitForOutput(*first, printed, "KcDatabaseRecovery::refuseOpen"), printed.constData());
    std::unique_ptr<QProcess> second = startAnother(true);
    QVERIFY(second->waitForFinished(kctest::waitMs(60000)));
    const QByteArray secondPrinted = second->readAll();
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(!secondPrinted.contains("running alone"), secondPrinted.constData());
    QVERIFY2(waitForOutput(*first, printed, "message received: activate"), printed.constData());
    QCOMPARE(first->state(), QProcess::Running);
    first->kill();
    first->waitForFinished(kctest::waitMs(5000));

    // What the box says: the full disk, its folder, the room needed.
    QVERIFY(folder.start());
    QVERIFY(folder.player()->waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(folder.player()->exitCode(), 3);
    const QStringList boxes = folder.boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(
        boxes.first().contains(QStringLiteral("The disk that holds \"%1\" is full").arg(folder.dataPath())),
        qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(QRegularExpression("needs about [0-9.]+ MB free in that folder")),
             qPrintable(boxes.first()));
}

void TestFullDiskStart::aStartAfterAKillOnAFullDiskIsTold()
{
    ::kill(pid_t(folder.player()->processId()), SIGKILL);
    QVERIFY(folder.player()->waitForFinished(kctest::waitMs(10000)));
    kctest::fillFileSystem(folder.dataPath());

    QVERIFY(folder.start());
    QVERIFY2(folder.waitFor([&] { return !folder.boxes().isEmpty(); }, 60000),
             folder.printedSoFar().constData());
    const QStringList boxes = folder.boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(
                 QStringLiteral("Full disk\tThe disk that holds \"%1\" is full").arg(folder.dataPath())),
             qPrintable(boxes.first()));
    QVERIFY2(folder.waitFor([&] { return folder.printedSoFar().contains("Interface built"); }, 60000),
             folder.printedSoFar().constData());
}

QTEST_GUILESS_MAIN(TestFullDiskStart)
#include "tst_fulldiskstart.moc"
