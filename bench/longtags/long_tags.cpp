// long_tags [SECONDS]: what a long text in a file's tag costs the player.
// For each case, a child run of this program starts the player's own
// start-up sequence and GUI engine in process, offscreen, with the built
// plug-ins and a temporary HOME (bench/guistalls/playerloop.h), opens a
// 30 s mp3 tone as the command line does and lets it play for SECONDS (10
// unless given). The tone's ID3v2.4 tag holds a title, an artist and an
// album of the case's length in characters (words of Latin letters);
// "plain" holds short ones. Needs ffmpeg with libmp3lame.
//
// Lines, for each case of plain, 1k, 100k, 1m and 4m:
// - start_ms_<case>: from the open to playback;
// - rss_peak_mb_<case>: the process's peak resident memory;
// - gui_cpu_percent_<case>: the GUI thread's CPU time while it plays, in
//   percent of one core;
// - max_stall_ms_<case>: the longest wait of the GUI thread's event loop
//   from the open to the end.
#include "bench/guistalls/playerloop.h"
#include "bench/playlists/processfigures.h"
#include "core/kccoreengine.h"
#include "sdk/kasoundengineplugin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace playerloop;

namespace
{

struct Case {
    const char *name;
    int length;
};

const Case Cases[] = {{"plain", 0}, {"1k", 1000}, {"100k", 100000}, {"1m", 1000000}, {"4m", 4000000}};

QByteArray syncsafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        bytes[i] = char(value & 0x7f);
    return bytes;
}

// A text frame in UTF-8.
QByteArray frame(const char *id, const QByteArray &text)
{
    const QByteArray body = '\3' + text;
    return QByteArray(id) + syncsafe(quint32(body.size())) + QByteArray(2, '\0') + body;
}

// words repeated to length characters; words itself when length is 0.
QByteArray text(const QByteArray &words, int length)
{
    if (length == 0)
        return words.trimmed();
    QByteArray bytes = words.repeated(length / words.size() + 1);
    bytes.truncate(length);
    return bytes;
}

// The tone at path with a tag of the case's texts in front of it.
bool makeTaggedTone(const QString &path, int length)
{
    const QString plain = path + QStringLiteral(".plain.mp3");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-c:a",
                  "libmp3lame", "-b:a", "128k", plain});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return false;
    QFile audio(plain);
    if (!audio.open(QIODevice::ReadOnly))
        return false;
    const QByteArray frames = frame("TIT2", text("Long and winding title ", length)) +
                              frame("TPE1", text("Some artist name ", length)) +
                              frame("TALB", text("An album of songs ", length));
    const QByteArray tag = QByteArray("ID3\4\0\0", 6) + syncsafe(quint32(frames.size())) + frames;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(tag) == tag.size() &&
           file.write(audio.readAll()) > 0;
}

void print(const char *name, const char *caseName, double value)
{
    std::printf("%s_%s: %.1f\n", name, caseName, value);
    std::fflush(stdout);
}

// One case in this process. The player reads the application's arguments as
// paths to open: it is given none.
int runCase(char *self, const Case &which, int seconds)
{
    int argc = 1;
    char *argv[] = {self, nullptr};
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString program = dir.filePath(QStringLiteral("program"));
    useOwnHome(home);
    QApplication app(argc, argv);
    const QString file = dir.filePath(QStringLiteral("tone.mp3"));
    if (!makeProgramFolder(program) || !makeTaggedTone(file, which.length)) {
        std::fprintf(stderr, "long_tags: cannot make the program folder or the tone (ffmpeg)\n");
        return 1;
    }
    InProcessPlayer player;
    if (!player.start(app, home, program, "long_tags"))
        return 1;
    runFor(1000);

    KcCoreEngine *engine = KcCoreEngine::instance();
    bool playing = false;
    QObject::connect(engine, &KcCoreEngine::signalPlaybackStateChanged,
                     [&](int state) { playing |= state == StatePlaying; });
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    engine->openPaths({file});
    if (!runUntil([&] { return playing; }, 120000)) {
        std::fprintf(stderr, "long_tags: %s did not play within 120 s\n", which.name);
        print("start_ms", which.name, -1);
    } else {
        print("start_ms", which.name, double(clock.elapsed()));
    }
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer played;
    played.start();
    runFor(seconds * 1000);
    const double cpu = threadCpuSeconds() - cpuBefore;
    print("gui_cpu_percent", which.name, 100.0 * cpu / (double(played.elapsed()) / 1000.0));
    print("max_stall_ms", which.name, meter.stop());
    print("rss_peak_mb", which.name, double(statusKb("VmHWM")) / 1024.0);
    engine->slotStop();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    const int caseAt = int(arguments.indexOf(QStringLiteral("--case")));
    const int seconds =
        !arguments.isEmpty() && arguments.first().toInt() > 0 ? arguments.first().toInt() : 10;
    if (caseAt >= 0 && caseAt + 1 < arguments.size()) {
        for (const Case &which : Cases)
            if (arguments.at(caseAt + 1) == QLatin1String(which.name))
                return runCase(argv[0], which, seconds);
        return 2;
    }
    // Each case in a process of its own: a process's peak memory is its own.
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const Case &which : Cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::number(seconds), QStringLiteral("--case"), QLatin1String(which.name)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}
