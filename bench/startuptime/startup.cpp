// Times the player program, each run a fresh process, from its start to the
// debug line printed once its interface is built (the end of createGui()).
// The program runs from a folder of its own holding a copy of the program,
// the shipped plug-ins and a minimal skin, with a temporary HOME whose
// database holds one playlist of 100,000 tracks. Prints the time of an
// empty database first, then each 100,000-track run and their median; then
// the same with the shipped Default skin (startup_gui_100k_s) and the
// player's resident memory after such a start (rss_mb). Then what the check
// of the database costs: SQLite's quick_check of the 100,000-track file
// alone (quick_check_100k_s), and how long the starts waited for its verdict
// (startup_check_wait_ms, the median of the player's own log lines).
#include "common/kcxmlserializer.h"
#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/db/kcdatabasesalvage.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylisttraits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "tests/fixtures/kcbuildtree.h"
#include <algorithm>
#include <cstdio>
#include <signal.h>

using namespace library::audio;

namespace
{

const int Tracks = 100000;
const int Runs = 5;

void buildDatabase(const QString &path)
{
    const QSharedPointer<kdb::KcDatabase> db = kdb::KcDatabase::open(path);
    library::KcLibrarySchema::prepare(db);
    kdb::KcTransaction transaction(db);
    QList<QSharedPointer<KcAudioAlbum>> albums;
    for (int i = 0; i < Tracks / 10; ++i) {
        auto artist = QSharedPointer<KcAudioArtist>::create();
        artist->setName(QStringLiteral("Artist %1").arg(i));
        db->persist(artist);
        albums << QSharedPointer<KcAudioAlbum>::create();
        albums.last()->setArtist(artist);
        albums.last()->setTitle(QStringLiteral("Album number %1").arg(i));
        db->persist(albums.last());
    }
    auto list = QSharedPointer<playlist::KcPlaylist>::create();
    list->setName(QStringLiteral("Everything"));
    list->setType(1);
    QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> items;
    for (int i = 0; i < Tracks; ++i) {
        auto track = QSharedPointer<KcAudioTrack>::create();
        const QSharedPointer<KcAudioAlbum> album = albums[i / 10];
        track->setFile(QStringLiteral("/home/user/Music/Album number %1/%2 - Song title %3.mp3")
                           .arg(i / 10)
                           .arg(i % 10 + 1)
                           .arg(i));
        track->setTitle(QStringLiteral("Song title %1").arg(i));
        track->setAlbum(album);
        track->setArtist(album->artist());
        track->setExists(true);
        track->setLength(150 + i % 300);
        db->persist(track);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);
        db->persist(item);
        items << item;
    }
    list->setItems(items);
    db->persist(list);
    transaction.commit();
}

bool makeProgramFolder(const QString &root)
{
    QDir dir(root);
    dir.mkpath(QStringLiteral("program/Skins/Default"));
    dir.mkpath(QStringLiteral("home/.Kestrella"));
    dir.mkpath(QStringLiteral("home/.runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("home/.runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = dir.filePath(QStringLiteral("program/kestrella"));
    if (!QFile::copy(kctree::bin("/kestrella"), program))
        return false;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(kctree::bin("/libkestrella_sdk.so"),
                dir.filePath(QStringLiteral("program/libkestrella_sdk.so")));
    QFile::link(kctree::bin("/plugins"), dir.filePath(QStringLiteral("program/plugins")));
    KcXmlSerializer skin(QStringLiteral("TormalinAudioPlayerSkin"));
    skin.setGroup(QStringLiteral("Info"));
    skin.setValue(QStringLiteral("Name"), QStringLiteral("Default"));
    skin.rootElement().append_child("global");
    return skin.saveToFile(dir.filePath(QStringLiteral("program/Skins/Default/skin.xml")), false);
}

// The resident memory of a process in megabytes; -1 when unknown.
double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Seconds from the start of a new player process to its "Interface built"
// debug line (its windows are shown by then); -1 when it does not come within
// a minute. With rss, the player's resident memory once it has settled for
// two seconds after that.
QList<int> checkWaits;

double timeStartup(const QString &root, double *rss = nullptr)
{
    const QString log = root + QStringLiteral("/home/.Kestrella/application.log");
    QFile::remove(log);
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/home/.runtime"));
    // Headless unless the caller names a platform (QT_QPA_PLATFORM=xcb with a
    // DISPLAY runs the player with its windows shown).
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), root + QStringLiteral("/boxes.txt"));
    env.insert(QStringLiteral("KC_AUDIO_DEVICE"), QStringLiteral("nosound"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrella.program.debug=true"));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    player.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    player.start(root + QStringLiteral("/program/kestrella"), {});
    double seconds = -1;
    QByteArray printed;
    while (timer.elapsed() < 60000 && player.state() != QProcess::NotRunning) {
        player.waitForReadyRead(2);
        printed += player.readAllStandardError();
        if (printed.contains("Interface built")) {
            seconds = timer.nsecsElapsed() / 1e9;
            QFile file(log);
            const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const QRegularExpressionMatch waited =
                QRegularExpression(QStringLiteral("waited (\\d+) ms for the check"))
                    .match(QString::fromUtf8(text));
            if (waited.hasMatch())
                checkWaits << waited.captured(1).toInt();
            break;
        }
    }
    if (rss && seconds > 0) {
        QThread::msleep(2000);
        *rss = residentMegabytes(player.processId());
    }
    ::kill(pid_t(player.processId()), SIGTERM);
    player.waitForFinished(30000);
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    if (!root.isValid() || !makeProgramFolder(root.path())) {
        std::fprintf(stderr, "startup: cannot prepare the program folder\n");
        return 1;
    }
    std::printf("startup_empty_s: %.3f\n", timeStartup(root.path()));

    QFile::remove(root.filePath(QStringLiteral("home/.Kestrella/database.data")));
    QFile::remove(root.filePath(QStringLiteral("home/.Kestrella/database.data-wal")));
    QFile::remove(root.filePath(QStringLiteral("home/.Kestrella/database.data-shm")));
    QFile::remove(root.filePath(QStringLiteral("home/.Kestrella/global.data")));
    buildDatabase(root.filePath(QStringLiteral("home/.Kestrella/database.data")));
    QList<double> runs;
    for (int run = 0; run < Runs; ++run) {
        runs << timeStartup(root.path());
        std::printf("startup_100k_run%d_s: %.3f\n", run + 1, runs.last());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("startup_100k_s: %.3f\n", runs.at(Runs / 2));

    // The same with the shipped Default skin: the whole interface is built
    // and its windows shown.
    QDir(root.filePath(QStringLiteral("program/Skins/Default"))).removeRecursively();
    QFile::copy(kctree::bin("/Skins/Default.skin"),
                root.filePath(QStringLiteral("program/Skins/Default.skin")));
    runs.clear();
    double rss = -1;
    for (int run = 0; run < Runs; ++run) {
        runs << timeStartup(root.path(), run == Runs - 1 ? &rss : nullptr);
        std::printf("startup_gui_100k_run%d_s: %.3f\n", run + 1, runs.last());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("startup_gui_100k_s: %.3f\n", runs.at(Runs / 2));
    std::printf("rss_mb: %.1f\n", rss);

    QList<double> checks;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        kdb::KcDatabaseSalvage::check(root.filePath(QStringLiteral("home/.Kestrella/database.data")));
        checks << timer.nsecsElapsed() / 1e9;
    }
    std::sort(checks.begin(), checks.end());
    std::printf("quick_check_100k_s: %.3f\n", checks.at(Runs / 2));
    std::sort(checkWaits.begin(), checkWaits.end());
    std::printf("startup_check_wait_ms: %d\n",
                checkWaits.isEmpty() ? -1 : checkWaits.at(checkWaits.size() / 2));
    return 0;
}
