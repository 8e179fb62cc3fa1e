// loaded_addition [FILES]: a folder of FILES tagged mp3 files (10,000 unless
// given) added while a tone plays, on a quiet machine and with every core
// running a busy loop. Runs the player's own start-up sequence and GUI
// engine in this process, offscreen, with the built plug-ins, a temporary
// HOME and the silent device.
//
// Cases, run in three interleaved rounds (quiet, same_session,
// other_session, quiet, ...), each addition with a folder of its own (a
// folder added before would be known to the library):
// - quiet: nothing else started;
// - same_session: one busy loop per core started from this process, so in
//   the player's own session and scheduling group (its autogroup), as a
//   build started from the terminal that started the player;
// - other_session: the same loops in one session of their own (setsid), so
//   in a scheduling group apart from the player's, as a build started from
//   another terminal.
// A loop ends by itself after a few minutes, and is ended (by its id or its
// session's process group) once its case is over. The loops are this
// program started again, so that none shares the player's memory.
//
// Prints per case add_s_<case> (until the playlist's items are saved, the
// median of the rounds; -1 when one was not within the time allowed),
// add_ratio_<case> (against quiet's), max_stall_ms_<case> (the longest wait
// of the event loop in any round), played_s_<case> (how far the tone played
// meanwhile), and the times the silent device ran dry while the folders were
// added, read from the playing position against the steady clock:
// dry_spells_<case> (spells over 2 ms), dry_max_ms_<case> (the longest) and
// dry_total_ms_<case>, summed over the rounds but for the longest; last the
// worst add_ratio and max_stall_ms of the loaded cases.
#include "bench/guistalls/playerloop.h"
#include "bench/openfolder/syntheticlibrary.h"
#include "core/kccoreengine.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using playlist::KcPlaylistManager;
using namespace playerloop;

namespace
{

constexpr int rounds = 3;
constexpr int toneSeconds = 240;
constexpr int additionTimeoutMs = 150 * 1000;
constexpr int loopSeconds = 180;
// 16-bit stereo at 44.1 kHz.
constexpr double toneBytesPerMs = 44100 * 4 / 1000.0;

// The time the playing position fell behind the steady clock, sampled on
// every turn of the event loop (at most once a millisecond). A spell is a
// run of samples each further behind than the one before.
class DryMeter
{
public:
    DryMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        spells = 0;
        longest = total = current = 0;
        firstBytes = lastBytes = -1;
        haveLast = false;
        clock.start();
        timer.start();
    }
    void stop()
    {
        tick();
        timer.stop();
        endSpell();
    }

    // The time played while the meter ran.
    double playedMs() const { return firstBytes < 0 ? 0 : (lastBytes - firstBytes) / toneBytesPerMs; }

    int spells = 0;
    double longest = 0;
    double total = 0;

private:
    void tick()
    {
        KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine();
        const qint64 before = clock.nsecsElapsed();
        const int bytes = engine ? engine->position(UnitBytes) : -1;
        const qint64 after = clock.nsecsElapsed();
        // A sample read over more than half a millisecond says too little.
        if (bytes <= 0 || after - before > 500000)
            return;
        if (firstBytes < 0)
            firstBytes = bytes;
        lastBytes = bytes;
        const double behind = double(before) / 1e6 - bytes / toneBytesPerMs;
        if (haveLast) {
            const double grown = behind - last;
            if (grown > 0.5)
                current += grown;
            else
                endSpell();
        }
        last = behind;
        haveLast = true;
    }
    void endSpell()
    {
        if (current > 2.0) {
            ++spells;
            longest = std::max(longest, current);
        }
        total += current;
        current = 0;
    }

    QTimer timer;
    QElapsedTimer clock;
    double last = 0;
    bool haveLast = false;
    double current = 0;
    int firstBytes = -1;
    int lastBytes = -1;
};

// One busy loop per core, each ending by itself after loopSeconds; when
// apart, all in one session of their own. Each is this program started
// again with busyLoopArgument, so that it shares no memory with the player:
// a forked copy of the player's address space would make every page the
// player writes a copy-on-write fault.
constexpr const char *busyLoopArgument = "--busy-loop";

[[noreturn]] void spin()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(loopSeconds);
    while (std::chrono::steady_clock::now() < end) {
    }
    _exit(0);
}

// The busy loop's own main: count loops, the first of them the caller.
[[noreturn]] void busyLoops(int count)
{
    for (int i = 1; i < count; ++i)
        if (fork() == 0)
            spin();
    spin();
}

class BusyLoops
{
public:
    explicit BusyLoops(bool apart)
    {
        const int count = QThread::idealThreadCount();
        if (!apart) {
            for (int i = 0; i < count; ++i)
                start(1, false);
            return;
        }
        // The session's leader starts the others and spins too; its process
        // group holds them all.
        group = start(count, true);
    }
    ~BusyLoops()
    {
        if (group > 0)
            kill(-group, SIGKILL);
        for (const pid_t pid : std::as_const(pids)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoops(const BusyLoops &) = delete;
    BusyLoops &operator=(const BusyLoops &) = delete;

private:
    // Starts count loops in one process and its children, in a session of
    // their own when apart; the first one's id, or -1.
    pid_t start(int count, bool apart)
    {
        const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
        const QByteArray loops = QByteArray::number(count);
        char *const arguments[] = {const_cast<char *>(program.constData()),
                                   const_cast<char *>(busyLoopArgument),
                                   const_cast<char *>(loops.constData()), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (apart)
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t pid = -1;
        if (const int error =
                posix_spawn(&pid, program.constData(), nullptr, &attributes, arguments, environ)) {
            // The case would be measured unloaded: said, not hidden.
            std::fprintf(stderr, "loaded_addition: cannot start a busy loop: %s\n", std::strerror(error));
            pid = -1;
        }
        posix_spawnattr_destroy(&attributes);
        if (pid > 0)
            pids.append(pid);
        return pid;
    }

    QList<pid_t> pids;
    pid_t group = -1;
};

void print(const QString &name, double value)
{
    std::printf("%s: %.2f\n", qPrintable(name), value);
    std::fflush(stdout);
}

struct Case {
    const char *name;
    bool loaded;
    bool apart;
};

// What one case measured over the rounds.
struct Measured {
    QList<double> seconds; // each round's, -1 when not within the time allowed
    double stall = 0;
    double played = 0;
    double spells = 0;
    double dryMax = 0;
    double dryTotal = 0;

    double medianSeconds() const
    {
        QList<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() || sorted.first() < 0 ? -1 : sorted.at(sorted.size() / 2);
    }
};

QString folderOf(const QTemporaryDir &temporary, const Case &each, int round)
{
    return temporary.filePath(QStringLiteral("%1_%2").arg(QLatin1String(each.name)).arg(round));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], busyLoopArgument) == 0)
        busyLoops(std::max(1, std::atoi(argv[2])));
    const int files = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;

    QTemporaryDir temporary;
    const QString home = temporary.filePath(QStringLiteral("home"));
    useOwnHome(home);
    // The player's start-up takes its own arguments as files to open.
    int ownArgc = 1;
    QApplication app(ownArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));

    const QList<Case> cases = {
        {"quiet", false, false}, {"same_session", true, false}, {"other_session", true, true}};
    const QString program = temporary.filePath(QStringLiteral("program"));
    const QString tone = temporary.filePath(QStringLiteral("tone.wav"));
    bool made = makeProgramFolder(program) && makeTone(tone, toneSeconds);
    for (int round = 0; round < rounds; ++round) {
        for (const Case &each : cases)
            made = made && synthetic::makeLibrary(folderOf(temporary, each, round), files);
    }
    if (!made) {
        std::fprintf(stderr, "loaded_addition: cannot make the test files in %s\n",
                     qPrintable(temporary.path()));
        return 1;
    }
    InProcessPlayer player;
    if (!player.start(app, home, program, "loaded_addition"))
        return 1;
    runFor(1000);

    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    const ulong tones = playlists->createAudioPlaylist(QStringLiteral("Tone"));
    playlists->addFiles(tones, {tone});
    runUntil([&] { return !playlists->items(tones).isEmpty(); }, 60000);
    if (playlists->items(tones).isEmpty()) {
        std::fprintf(stderr, "loaded_addition: the tone was not added\n");
        return 1;
    }
    // An item plays as the current one of the active playlist.
    playlists->setActivePlaylist(tones);

    print(QStringLiteral("files"), files);
    print(QStringLiteral("rounds"), rounds);
    StallMeter stalls;
    DryMeter dry;
    QList<Measured> measured(cases.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype at = 0; at < cases.size(); ++at) {
            const Case &each = cases.at(at);
            KcCoreEngine::instance()->slotPlayTrack(playlists->items(tones).first());
            runFor(1000);
            const ulong target = playlists->createAudioPlaylist(
                QStringLiteral("%1 %2").arg(QLatin1String(each.name)).arg(round));
            std::unique_ptr<BusyLoops> loops;
            if (each.loaded) {
                loops = std::make_unique<BusyLoops>(each.apart);
                runFor(500);
            }
            QElapsedTimer clock;
            clock.start();
            stalls.start();
            dry.start();
            const bool added = addFolder(target, folderOf(temporary, each, round), {}, additionTimeoutMs);
            Measured &figures = measured[at];
            figures.seconds.append(added ? clock.elapsed() / 1000.0 : -1);
            figures.stall = std::max(figures.stall, stalls.stop());
            dry.stop();
            loops.reset();
            figures.played += dry.playedMs() / 1000;
            figures.spells += dry.spells;
            figures.dryMax = std::max(figures.dryMax, dry.longest);
            figures.dryTotal += dry.total;
            runFor(2000);
        }
    }
    const double quiet = measured.first().medianSeconds();
    double worstRatio = 0;
    double worstStall = 0;
    for (qsizetype at = 0; at < cases.size(); ++at) {
        const Case &each = cases.at(at);
        const Measured &figures = measured.at(at);
        const QString name = QLatin1String(each.name);
        const double seconds = figures.medianSeconds();
        const double ratio = seconds > 0 && quiet > 0 ? seconds / quiet : -1;
        print(QStringLiteral("add_s_") + name, seconds);
        print(QStringLiteral("add_ratio_") + name, ratio);
        print(QStringLiteral("max_stall_ms_") + name, figures.stall);
        print(QStringLiteral("played_s_") + name, figures.played);
        print(QStringLiteral("dry_spells_") + name, figures.spells);
        print(QStringLiteral("dry_max_ms_") + name, figures.dryMax);
        print(QStringLiteral("dry_total_ms_") + name, figures.dryTotal);
        if (each.loaded) {
            worstRatio = ratio < 0 ? 999 : std::max(worstRatio, ratio);
            worstStall = std::max(worstStall, figures.stall);
        }
    }
    print(QStringLiteral("add_ratio_loaded"), worstRatio);
    print(QStringLiteral("max_stall_ms_loaded"), worstStall);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}
