// A network share that dies under the player (a FUSE mirror that stops
// answering, tests/fixtures/kcdyingmount.h), whose reads then wait in the
// kernel past every signal: the quit still gives up the instance at once,
// so a next start runs and plays; a file playing from it is told within
// the stations' data wait and stopped, and a local file then plays.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kcdyingmount.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <memory>

namespace
{
// A second of the silent device's tap: 44.1 kHz stereo 16-bit.
constexpr qint64 TapSecond = 176400;

qint64 tapSize(const QString &tap)
{
    return QFileInfo(tap).size();
}

// Whether the last second the tap holds is a tone: the tap grows while a
// stream plays, even one that stalled, which adds silence.
bool tapEndsInTone(const QString &tap)
{
    QFile file(tap);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 44 + TapSecond)
        return false;
    file.seek((file.size() - TapSecond) & ~qint64(3));
    const QByteArray bytes = file.read(TapSecond);
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    int loudest = 0;
    for (qsizetype i = 0; i < bytes.size() / 2; ++i)
        loudest = qMax(loudest, qAbs(int(samples[i])));
    return loudest > 1000;
}

// Whether the tone of a local file plays within ms: the tap grows by more
// than a second, and its last second is the tone.
bool plays(ProgramFolder &folder, const QString &tap, int ms)
{
    const qint64 from = tapSize(tap);
    return folder.waitFor([&] { return tapSize(tap) > from + TapSecond && tapEndsInTone(tap); }, ms);
}

// A file of a 440 Hz stereo tone, in the format its name says (128 kbit/s
// for an MP3).
bool writeTone(const QString &file, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "quiet", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                                            "-ac", "2", "-b:a", "128k", file});
    return ffmpeg.waitForFinished(kctest::waitMs(60000)) && ffmpeg.exitCode() == 0;
}

// Drops what the page cache holds of a file of the mirror (the library's
// hash read it whole), so that the player's next reads reach the share.
bool dropCache(const KcDyingMount &mirror, const QString &file)
{
    QStringList command = mirror.enter();
    command << QStringLiteral("dd") << QStringLiteral("if=") + file << QStringLiteral("iflag=nocache")
            << QStringLiteral("count=0") << QStringLiteral("status=none");
    QProcess dd;
    dd.start(command.takeFirst(), command);
    return dd.waitForFinished(kctest::waitMs(10000)) && dd.exitCode() == 0;
}

QStringList plugins()
{
    return {kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")};
}

// A start of the player of folder beside the one running, as the user's next
// start: its own tap, no mount namespace.
std::unique_ptr<QProcess> startNext(ProgramFolder &folder, const QStringList &arguments, const QString &tap)
{
    auto next = std::make_unique<QProcess>();
    QProcessEnvironment environment = folder.player()->processEnvironment();
    environment.insert(QStringLiteral("KC_AUDIO_TAP"), tap);
    next->setProcessEnvironment(environment);
    next->setProcessChannelMode(QProcess::MergedChannels);
    next->setWorkingDirectory(folder.path(QStringLiteral("music")));
    next->start(folder.path(QStringLiteral("program/kestrella")), arguments);
    return next->waitForStarted(kctest::waitMs(5000)) ? std::move(next) : nullptr;
}

// Ends a process of the player that may be stuck in the kernel until the
// mount goes: called after the mount was revived.
void reap(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(kctest::waitMs(20000)))
        process.kill();
    process.waitForFinished(kctest::waitMs(5000));
}
} // namespace

class TestQuitDeadShare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aQuitAfterAnAdditionFromADeadShareLetsTheNextStartRun();
    void aFileOnAShareThatDiesIsToldAndLetGo();
};

// 40 files added from a mirror that stops answering at the 20th open: the
// addition passes the rest over, and the quit that follows, with the
// readers given up still waiting in the kernel, lets a next start run at
// once and play a local file.
void TestQuitDeadShare::aQuitAfterAnAdditionFromADeadShareLetsTheNextStartRun()
{
    QTemporaryDir source;
    QVERIFY(source.isValid());
    for (int i = 0; i < 40; ++i)
        QVERIFY(ProgramFolder::writeSilence(
            source.filePath(QStringLiteral("%1.wav").arg(i, 2, 10, QChar('0'))), 1));
    KcDyingMount mirror(source.path(), {20, 0});
    if (!mirror.isValid())
        QSKIP(qPrintable(QStringLiteral("no FUSE mirror here: ") + mirror.error()));
    ProgramFolder folder;
    QVERIFY(folder.make(plugins()));
    QVERIFY(writeTone(folder.path(QStringLiteral("music/local.wav")), 30));
    folder.launcher = mirror.enter();
    QVERIFY(folder.start({mirror.path()}));
    QVERIFY2(mirror.waitUntilDead(60000), folder.logText().constData());
    // The addition ends once it has passed over what does not answer.
    QVERIFY2(folder.waitFor(
                 [&] { return folder.logText().contains("disk or network share does not answer"); }, 120000),
             folder.logText().constData());

    ::kill(pid_t(folder.player()->processId()), SIGTERM);
    const QString tap = folder.path(QStringLiteral("next.wav"));
    std::unique_ptr<QProcess> next = startNext(folder, {QStringLiteral("local.wav")}, tap);
    QVERIFY(next);
    // The quitting player gave up its instance: the next start runs in its
    // place, although the readers still wait on the dead mount.
    QVERIFY2(folder.waitFor([&] { return tapSize(tap) > 0; }, 30000),
             (folder.logText() + next->readAll()).constData());
    QCOMPARE(next->state(), QProcess::Running);
    QVERIFY2(plays(folder, tap, 30000), folder.logText().constData());
    QVERIFY2(!folder.logText().contains("did not end within"), folder.logText().constData());

    mirror.revive();
    reap(*next);
    QCOMPARE(next->exitCode(), 0);
    QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
}

// A 300 s MP3 plays from the mirror, which then dies: the player tells it
// within the data wait (10 s by default) and stops, a local file handed
// over then plays, and SIGTERM gives up the instance although the file's
// reader still waits in the kernel.
void TestQuitDeadShare::aFileOnAShareThatDiesIsToldAndLetGo()
{
    QTemporaryDir source;
    QVERIFY(source.isValid());
    QVERIFY(writeTone(source.filePath(QStringLiteral("long.mp3")), 300));
    KcDyingMount mirror(source.path());
    if (!mirror.isValid())
        QSKIP(qPrintable(QStringLiteral("no FUSE mirror here: ") + mirror.error()));
    ProgramFolder folder;
    QVERIFY(folder.make(plugins()));
    QVERIFY(writeTone(folder.path(QStringLiteral("music/local.wav")), 30));
    folder.launcher = mirror.enter();
    const QString file = mirror.path() + QStringLiteral("/long.mp3");
    QVERIFY(folder.start({file}));
    const QString tap = folder.path(QStringLiteral("tap.wav"));
    QVERIFY2(plays(folder, tap, 60000), folder.logText().constData());
    // The library has read the file to store its hash; the player reads on.
    QVERIFY2(folder.waitFor([&] { return tapSize(tap) > 44 + 4 * TapSecond; }, 60000),
             folder.logText().constData());
    QVERIFY(dropCache(mirror, file));

    mirror.die();
    QVERIFY(mirror.waitUntilDead(10000));
    const QByteArray told =
        "file " + QFile::encodeName(file) + " failed: its disk or share stopped answering";
    // The data wait and a tick of the player, at most; no more in a plain
    // build.
    QVERIFY2(folder.waitFor([&] { return folder.logText().contains(told); }, 10000 + 30000),
             folder.logText().constData());
    QVERIFY2(folder.logText().contains("Cannot play long.mp3: The file stopped arriving"),
             folder.logText().constData());

    // Another file plays: nothing waits for the reader stuck in the kernel.
    std::unique_ptr<QProcess> second = startNext(folder, {QStringLiteral("local.wav")}, QString());
    QVERIFY(second);
    QVERIFY(second->waitForFinished(kctest::waitMs(30000)));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(plays(folder, tap, 30000), folder.logText().constData());

    // The quit gives up the instance at once: a next start runs.
    ::kill(pid_t(folder.player()->processId()), SIGTERM);
    const QString nextTap = folder.path(QStringLiteral("next.wav"));
    std::unique_ptr<QProcess> next = startNext(folder, {QStringLiteral("local.wav")}, nextTap);
    QVERIFY(next);
    QVERIFY2(plays(folder, nextTap, 30000), (folder.logText() + next->readAll()).constData());

    mirror.revive();
    reap(*next);
    QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
}

QTEST_GUILESS_MAIN(TestQuitDeadShare)
#include "tst_quitdeadshare.moc"
