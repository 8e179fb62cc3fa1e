// open_folder [FILES...]: opens a folder of tagged mp3 files in the player the
// way a user does: the player program with a fresh HOME, headless, the
// folder on its command line. For each size (10,000 and 100,000 files unless
// given) it makes a synthetic library (100 artists' albums of ten tracks,
// ID3v2 tags, every album's first track with a small front cover, two
// seconds of low-rate MPEG audio per file), times the player's start to the
// moment every track is stored and every playlist item saved (polling the
// database), with the player's CPU time and voluntary context switches until
// then (its library jobs run at the background class: on a busy machine the
// wall time waits more, CPU time and switches much less), and reads the
// player's resident memory once it has gone quiet and given back what the
// addition held.
// Prints per size open_folder_<n>_s, open_folder_<n>_cpu_s,
// voluntary_switches_<n> (summed over the player's threads, each as last
// seen: a thread that ended between two looks lacks at most its last 100 ms),
// voluntary_switches_run_<n> (the player's whole run, start to exit, as the
// kernel counts it at the end), files_per_s_<n>, rss_after_<n>_mb,
// anon_after_<n>_mb (the resident memory not backed by files: the heap and
// the stacks, without the program's and libraries' pages, which come and go)
// and peak_rss_<n>_mb (the most the player held resident over its run, the
// addition's working memory on top of what stays),
// then, for the player started again on the same folder with the data
// folder kept (each file found stored, added a second time),
// open_again_<n>_s, open_again_<n>_cpu_s and rss_after_again_<n>_mb,
// then the cost per file at the largest size against the smallest
// (per_file_ratio), and last the largest size's figures under the names
// open_folder_100k_s, rss_after_mb, anon_after_mb, peak_rss_mb and
// files_per_s.
#include "bench/openfolder/syntheticlibrary.h"
#include "library/db/kcdatabase.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

bool makeProgramFolder(const QString &root)
{
    QDir dir(root);
    dir.mkpath(QStringLiteral("program"));
    const QString program = dir.filePath(QStringLiteral("program/kestrella"));
    if (!QFile::copy(kctree::bin("/kestrella"), program))
        return false;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *name : {"libkestrella_sdk.so", "plugins", "Skins"})
        QFile::link(kctree::bin("/") + QLatin1String(name),
                    dir.filePath(QStringLiteral("program/") + QLatin1String(name)));
    return true;
}

int count(const QSharedPointer<kdb::KcDatabase> &db, const char *sql)
{
    try {
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        const auto statement = transaction.connection().prepare(sql);
        const int result = statement->step() ? statement->integer(0) : -1;
        transaction.commit();
        return result;
    } catch (const kdb::KexDbException &) {
        return -1; // the player has not made its tables yet
    }
}

// Total CPU ticks of process pid, -1 once it is gone.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// The voluntary context switches of each live thread of process pid, by
// thread id, into seen (a thread keeps its last count once it has ended).
void noteSwitches(qint64 pid, std::map<QString, long long> *seen)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + tid + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                (*seen)[tid] = line.mid(24).trimmed().toLongLong();
    }
}

long long childSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_nvcsw;
}

// A memory figure of process pid in MB: field is a line of its status
// ("VmRSS:", "RssAnon:").
double statusMb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

struct Result {
    double seconds = -1;
    double cpuSeconds = -1;     // the player's CPU time until then
    long long switches = -1;    // its voluntary context switches until then
    long long runSwitches = -1; // those of its whole run
    double rssMb = -1;
    double anonMb = -1; // the part of rssMb not backed by files
    double peakMb = -1; // the highest resident memory of the whole run until then
};

// Opens library in the player; again (the HOME of the last run kept, its
// tracks all stored) when `again`, waiting for the items of the new
// temporary playlist, which replaces the last run's.
Result openFolder(const QString &root, const QString &library, int files, bool again)
{
    const QString home = root + QStringLiteral("/home");
    if (!again)
        QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/.runtime"));
    QFile::setPermissions(home + QStringLiteral("/.runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
    // Headless unless the caller names a platform (QT_QPA_PLATFORM=xcb with a
    // DISPLAY runs the player with its windows shown).
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), root + QStringLiteral("/boxes.txt"));
    env.insert(QStringLiteral("KC_AUDIO_DEVICE"), QStringLiteral("nosound"));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.setStandardOutputFile(QProcess::nullDevice());

    Result result;
    const long long switchesBefore = childSwitches();
    std::map<QString, long long> seen;
    QElapsedTimer timer;
    timer.start();
    player.start(root + QStringLiteral("/program/kestrella"), {library});
    if (!player.waitForStarted())
        return result;
    const QString path = home + QStringLiteral("/.Kestrella/database.data");
    QSharedPointer<kdb::KcDatabase> db;
    // The items of the playlists made by this run.
    QByteArray items = "SELECT count(*) FROM \"KcPlaylist_items\"";
    if (again && QFile::exists(path)) {
        db = kdb::KcDatabase::open(path);
        items +=
            " WHERE \"object_id\" > " +
            QByteArray::number(count(db, "SELECT coalesce(max(\"object_id\"), 0) FROM \"KcPlaylist_items\""));
    }
    while (player.state() != QProcess::NotRunning && timer.elapsed() < 3600 * 1000) {
        QThread::msleep(100);
        noteSwitches(player.processId(), &seen);
        if (!db && QFile::exists(path))
            db = kdb::KcDatabase::open(path);
        if (db && count(db, "SELECT count(*) FROM \"KcAudioTrack\"") >= files &&
            count(db, items.constData()) >= files) {
            result.seconds = timer.nsecsElapsed() / 1e9;
            result.cpuSeconds = double(cpuTicks(player.processId())) / double(sysconf(_SC_CLK_TCK));
            noteSwitches(player.processId(), &seen);
            result.switches = 0;
            for (const auto &[tid, switches] : seen)
                result.switches += switches;
            break;
        }
    }
    db.reset();
    // Quiet: under 5 % of a core for three seconds in a row (the follow-up
    // jobs have ended; the player may be playing the first track). Then the
    // library's next ticks (every five seconds) give the memory back.
    const long long hz = sysconf(_SC_CLK_TCK);
    long long last = cpuTicks(player.processId());
    for (int quiet = 0; quiet < 3 && last >= 0 && timer.elapsed() < 3600 * 1000;) {
        QThread::msleep(1000);
        const long long now = cpuTicks(player.processId());
        quiet = now - last < hz / 20 ? quiet + 1 : 0;
        last = now;
    }
    QThread::msleep(11000);
    result.rssMb = statusMb(player.processId(), "VmRSS:");
    result.anonMb = statusMb(player.processId(), "RssAnon:");
    result.peakMb = statusMb(player.processId(), "VmHWM:");
    ::kill(pid_t(player.processId()), SIGTERM);
    if (!player.waitForFinished(60000)) {
        player.kill();
        player.waitForFinished();
    }
    result.runSwitches = childSwitches() - switchesBefore;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QList<int> sizes;
    for (const QString &argument : application.arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    QTemporaryDir root;
    if (!root.isValid() || !makeProgramFolder(root.path())) {
        std::fprintf(stderr, "open_folder: cannot prepare the program folder\n");
        return 1;
    }
    QList<Result> results;
    for (int files : sizes) {
        const QString library = root.filePath(QStringLiteral("library%1").arg(files));
        if (!synthetic::makeLibrary(library, files)) {
            std::fprintf(stderr, "open_folder: cannot write the library\n");
            return 1;
        }
        const Result result = openFolder(root.path(), library, files, false);
        const QString name =
            files % 1000 == 0 ? QString::number(files / 1000) + QLatin1Char('k') : QString::number(files);
        const Result again = openFolder(root.path(), library, files, true);
        std::printf("open_folder_%s_s: %.2f\n", qPrintable(name), result.seconds);
        std::printf("open_folder_%s_cpu_s: %.2f\n", qPrintable(name), result.cpuSeconds);
        std::printf("voluntary_switches_%s: %lld\n", qPrintable(name), result.switches);
        std::printf("voluntary_switches_run_%s: %lld\n", qPrintable(name), result.runSwitches);
        std::printf("files_per_s_%s: %.0f\n", qPrintable(name), files / result.seconds);
        std::printf("rss_after_%s_mb: %.0f\n", qPrintable(name), result.rssMb);
        std::printf("anon_after_%s_mb: %.1f\n", qPrintable(name), result.anonMb);
        std::printf("peak_rss_%s_mb: %.0f\n", qPrintable(name), result.peakMb);
        std::printf("open_again_%s_s: %.2f\n", qPrintable(name), again.seconds);
        std::printf("open_again_%s_cpu_s: %.2f\n", qPrintable(name), again.cpuSeconds);
        std::printf("rss_after_again_%s_mb: %.0f\n", qPrintable(name), again.rssMb);
        std::fflush(stdout);
        if (result.seconds < 0)
            return 1;
        results << result;
        QDir(library).removeRecursively();
    }
    const double first = results.first().seconds / sizes.first();
    const double last = results.last().seconds / sizes.last();
    std::printf("per_file_ratio: %.2f\n", last / first);
    std::printf("open_folder_100k_s: %.2f\n", results.last().seconds);
    std::printf("rss_after_mb: %.0f\n", results.last().rssMb);
    std::printf("anon_after_mb: %.1f\n", results.last().anonMb);
    std::printf("peak_rss_mb: %.0f\n", results.last().peakMb);
    std::printf("files_per_s: %.0f\n", sizes.last() / results.last().seconds);
    return 0;
}
