// playback_cpu FILE SECONDS: plays FILE on the default device for SECONDS
// (or to its end), ticking every 33 ms as the player's core engine does
// (poll, position and, while playing, a spectrum), and prints the process
// CPU time of that run as a percentage of one core. For scale it first runs
// the same ticks for a few seconds with FILE open but not playing
// (idle_tick_cpu_percent): on a virtual machine the ticks' wake-ups alone
// cost a visible share. Use a run of 30 s or more; the figure is last.
//
// playback_cpu --player FILE SECONDS: the same for the player program itself,
// started with a fresh HOME on the silent device, with FILE on its command
// line (it plays what it opens): the CPU time of the whole process over
// SECONDS once it has played for six, as player_cpu_percent, and how often
// the settings file "global.data" changed meanwhile (settings_writes).
// Headless unless QT_QPA_PLATFORM=xcb names a display: then the figure is
// for the player with its windows shown, and before it come the same player
// with its windows minimised (player_minimised_cpu_percent) and a headless
// run (player_headless_cpu_percent).

#include "bench/soundengine/benchengine.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/runtool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <ctime>
#include <signal.h>
#include <unistd.h>

namespace
{
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One tick of the player: false once the stream has ended.
bool tick(KaSoundEnginePlugin *engine)
{
    engine->poll();
    if (engine->position(UnitSeconds) == -1)
        return false;
    if (engine->state() == StatePlaying) {
        std::array<float, 1024> spectrum{};
        engine->spectrum(FftSize1024, spectrum.data());
    }
    return true;
}

// Ticks for seconds; answers the wall time until the stream ended or the time was up.
double tickFor(KaSoundEnginePlugin *engine, double seconds)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000 && tick(engine))
        QThread::msleep(33);
    return wall.nsecsElapsed() / 1e9;
}

// CPU seconds used so far by process pid, -1 once it is gone.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 12)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The folder a measured player runs from: a copy of the program beside
// links to its library, plug-ins and skins, and a fresh HOME.
class PlayerFolder
{
public:
    bool prepare()
    {
        QDir dir(root.path());
        dir.mkpath(QStringLiteral("program"));
        dir.mkpath(QStringLiteral("home/.runtime"));
        QFile::setPermissions(dir.filePath(QStringLiteral("home/.runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = dir.filePath(QStringLiteral("program/kestrella"));
        if (!QFile::copy(kctree::bin("/kestrella"), program))
            return false;
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char *name : {"libkestrella_sdk.so", "plugins", "Skins"})
            QFile::link(kctree::bin("/") + QLatin1String(name),
                        dir.filePath(QStringLiteral("program/") + QLatin1String(name)));
        return true;
    }
    QString home() const { return root.filePath(QStringLiteral("home")); }
    QString program() const { return root.filePath(QStringLiteral("program/kestrella")); }
    QString boxes() const { return root.filePath(QStringLiteral("boxes.txt")); }

private:
    QTemporaryDir root;
};

struct PlayerRun {
    double played = 0;
    double cpu = -1;
    int settingsWrites = 0;
};

// The whole player's CPU time over seconds, as a share of the wall time.
PlayerRun measure(QProcess &player, const QString &home, double seconds)
{
    const QString settings = home + QStringLiteral("/.Kestrella/global.data");
    const auto stamp = [&] {
        const QFileInfo info(settings);
        return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    };
    PlayerRun run;
    const double cpuStart = processCpuSeconds(player.processId());
    QElapsedTimer wall;
    wall.start();
    qint64 last = stamp();
    while (wall.elapsed() < seconds * 1000 && player.state() == QProcess::Running) {
        QThread::msleep(50);
        const qint64 now = stamp();
        run.settingsWrites += now != last;
        last = now;
    }
    const double cpuEnd = processCpuSeconds(player.processId());
    run.played = wall.nsecsElapsed() / 1e9;
    if (cpuStart >= 0 && cpuEnd >= 0 && run.played >= seconds)
        run.cpu = 100.0 * (cpuEnd - cpuStart) / run.played;
    return run;
}

// Starts the player on platform ("xcb" or "offscreen") with file on its
// command line and lets it settle (the track's info popup comes and goes).
bool startPlayer(QProcess &player, const PlayerFolder &folder, const QString &platform, const QString &file)
{
    const QString home = folder.home();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), folder.boxes());
    env.insert(QStringLiteral("KC_AUDIO_DEVICE"), QStringLiteral("nosound"));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.setStandardOutputFile(QProcess::nullDevice());
    player.start(folder.program(), {QFileInfo(file).absoluteFilePath()});
    if (!player.waitForStarted())
        return false;
    QThread::msleep(6000);
    return player.state() == QProcess::Running;
}

void stopPlayer(QProcess &player)
{
    ::kill(pid_t(player.processId()), SIGTERM);
    player.waitForFinished(30000);
}

int measurePlayer(const QString &file, double seconds)
{
    PlayerFolder folder;
    if (!folder.prepare()) {
        std::fprintf(stderr, "cannot copy the player\n");
        return 1;
    }
    // With a display (QT_QPA_PLATFORM=xcb) the player shows its windows,
    // then has them minimised, then runs again headless; without one it
    // runs headless only. The figure with the windows shown comes last.
    const bool shown = qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty();
    QProcess player;
    if (!startPlayer(player, folder, shown ? QStringLiteral("xcb") : QStringLiteral("offscreen"), file))
        return 1;
    const PlayerRun first = measure(player, folder.home(), seconds);
    PlayerRun minimised, headless;
    if (shown && first.cpu >= 0) {
        for (const QString &window : visibleWindowsOf(player.processId()))
            runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
        QThread::msleep(1000);
        minimised = measure(player, folder.home(), seconds);
    }
    stopPlayer(player);
    if (shown && minimised.cpu >= 0) {
        QProcess offscreen;
        if (startPlayer(offscreen, folder, QStringLiteral("offscreen"), file))
            headless = measure(offscreen, folder.home(), seconds);
        stopPlayer(offscreen);
    }
    if (first.cpu < 0 || (shown && (minimised.cpu < 0 || headless.cpu < 0))) {
        std::fprintf(stderr, "the player ended early\n");
        return 1;
    }
    std::printf("played_seconds: %.2f\n", first.played);
    std::printf("settings_writes: %d\n", first.settingsWrites);
    if (shown) {
        std::printf("player_minimised_cpu_percent: %.3f\n", minimised.cpu);
        std::printf("player_headless_cpu_percent: %.3f\n", headless.cpu);
    }
    std::printf("player_cpu_percent: %.3f\n", first.cpu);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--player") {
        bool valid = false;
        const double seconds = QString::fromLocal8Bit(argv[3]).toDouble(&valid);
        if (valid && seconds > 0)
            return measurePlayer(QString::fromLocal8Bit(argv[2]), seconds);
    }
    bool valid = argc == 3;
    const double seconds = valid ? QString::fromLocal8Bit(argv[2]).toDouble(&valid) : 0.0;
    if (!valid || seconds <= 0) {
        std::fprintf(stderr, "usage: playback_cpu [--player] FILE SECONDS\n");
        return 2;
    }
    KaSoundEnginePlugin *engine = loadBenchEngine();
    if (!engine || !openAndWait(engine, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const double idleStart = cpuSeconds();
    const double idleWall = tickFor(engine, std::min(seconds, 5.0));
    const double idle = 100.0 * (cpuSeconds() - idleStart) / idleWall;

    const double cpuStart = cpuSeconds();
    if (!engine->play()) {
        std::fprintf(stderr, "cannot play %s\n", argv[1]);
        return 1;
    }
    const double played = tickFor(engine, seconds);
    const double cpu = cpuSeconds() - cpuStart;
    engine->stop();
    engine->release();
    if (played < seconds - 0.1)
        std::fprintf(stderr, "the file ended after %.2f s\n", played);
    std::printf("idle_tick_cpu_percent: %.3f\n", idle);
    std::printf("played_seconds: %.2f\n", played);
    std::printf("cpu_seconds: %.3f\n", cpu);
    std::printf("cpu_percent: %.3f\n", 100.0 * cpu / played);
    return 0;
}
