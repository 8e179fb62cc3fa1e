// The player from start to quit: a program folder of its own beside a copy
// of the program (a minimal skin in "Skins", the fake sound engine and the
// tag provider in "plugins"), a temporary HOME, and modal boxes recorded and
// closed through KESTRELLA_MODAL_BOX_LOG.
#include "common/kcxmlserializer.h"
#include "library/db/kcdatabase.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{

// A WAVE file of frames 44.1 kHz stereo 16-bit frames at a steady level.
void writeTone(const QString &path, quint32 frames)
{
    const quint32 bytes = frames * 4;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (quint32 i = 0; i < 2 * frames; ++i)
        out << qint16(8192);
}

// Counts the times a file in a folder is written in place or replaced by a
// rename, from the kernel's queue of events: none is missed however late
// they are read.
class FileWrites
{
public:
    FileWrites(const QString &folder, const QByteArray &fileName)
        : fd(inotify_init1(IN_NONBLOCK)), name(fileName)
    {
        if (fd >= 0)
            inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWrites() { ::close(fd); }
    bool isValid() const { return fd >= 0; }
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = ::read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                writes += event->len > 0 && name == event->name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

private:
    int fd;
    QByteArray name;
    int writes = 0;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    QString path(const QString &name) const { return folder.path(name); }
    QString dataPath() const { return folder.dataPath(); }
    bool waitFor(const std::function<bool()> &condition, int ms) const
    {
        return folder.waitFor(condition, ms);
    }

    // The stored play counts of the tracks, in file order (0 for a track
    // without a last-played time).
    QList<int> playCounts()
    {
        QList<int> counts;
        const QString file = dataPath() + QStringLiteral("/database.data");
        if (!QFile::exists(file))
            return counts;
        try {
            const auto db = kdb::KcDatabase::open(file);
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            const auto statement = transaction.connection().prepare(
                "SELECT playsCount, lastPlays FROM \"KcAudioTrack\" ORDER BY file");
            while (statement->step())
                counts << (statement->integer(0) > 0 && !statement->text(1).isEmpty() ? statement->integer(0)
                                                                                      : 0);
            transaction.commit();
        } catch (const kdb::KexDbException &) {
            // The player has not made its tables yet.
            counts.clear();
        }
        return counts;
    }

    // The rows of "Default" stored for tracks whose file lies in folder.
    qint64 storedRows(const QString &folderName)
    {
        try {
            const auto db = kdb::KcDatabase::open(dataPath() + QStringLiteral("/database.data"));
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            const auto statement = transaction.connection().prepare(
                "SELECT count(*) FROM \"KcPlaylist_items\" c JOIN \"KcPlaylist\" p ON p.id = c.object_id "
                "JOIN \"KcPlaylistItem\" i ON i.id = c.value JOIN \"KcAudioTrack\" t ON t.id = "
                "i.audioTrack WHERE p.name = 'Default' AND t.file LIKE ?1");
            statement->bindText(QStringLiteral("%/") + folderName + QStringLiteral("/%"));
            const qint64 rows = statement->step() ? statement->integer(0) : -1;
            transaction.commit();
            return rows;
        } catch (const kdb::KexDbException &) {
            return -1;
        }
    }

private Q_SLOTS:
    void playsAFolderFromTheCommandLine()
    {
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        QVERIFY(ProgramFolder::writeSilence(path("music/one.wav"), 3));
        QVERIFY(ProgramFolder::writeSilence(path("music/two.wav"), 3));
        QVERIFY(folder.start({QStringLiteral(".")}));
        QVERIFY(waitFor([this] { return QFileInfo(dataPath() + "/files").isDir(); }, 10000));
        QVERIFY(QFile::exists(dataPath() + "/database.data"));
        QVERIFY2(waitFor(
                     [this] {
                         return playCounts() == QList<int>({1, 0});
                     },
                     20000),
                 qPrintable(QString::number(playCounts().size())));
        QCOMPARE(folder.boxes(), QStringList());
        QFile::remove(dataPath() + "/global.data");
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(QFile::exists(dataPath() + "/global.data"));

        // The database is reused as it is.
        QVERIFY(folder.start());
        QTest::qWait(1500);
        QCOMPARE(playCounts(), QList<int>({1, 0}));
        QCOMPARE(folder.quit(20000), 0);
    }

    // Display templates of a megabyte in a damaged settings file are put
    // back: the player plays, paints its rows and creeping line, and quits
    // at once.
    void overlongTemplatesHoldNothingUp()
    {
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        // Its playlist rows and creeping line show the templates.
        QVERIFY(folder.useShippedSkin());
        QVERIFY(ProgramFolder::writeSilence(path("music/one.wav"), 3));
        KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
        const QString megabyte = QStringLiteral("{TL} - {AT} ").repeated((1 << 20) / 12);
        settings.setGroup(QStringLiteral("AdvancedPlaylist"));
        settings.setValue(QStringLiteral("PlaylistItemFirstLineTemplate"), megabyte);
        settings.setGroup(QStringLiteral("AdvancedInterface"));
        settings.setValue(QStringLiteral("CreeplineStandardTrackTemplate"), megabyte);
        QVERIFY(QDir().mkpath(dataPath()));
        QVERIFY(settings.saveToFile(dataPath() + QStringLiteral("/global.data"), true));

        QVERIFY(folder.start({QStringLiteral(".")}));
        QVERIFY(waitFor([this] { return playCounts() == QList<int>({1}); }, 20000));
        QCOMPARE(folder.quit(2000), 0);
        const QByteArray log = folder.logText();
        QVERIFY(log.contains("\"AdvancedPlaylist/PlaylistItemFirstLineTemplate\""));
        QVERIFY(log.contains("\"AdvancedInterface/CreeplineStandardTrackTemplate\""));
        QVERIFY(log.size() < 100000);
    }

    void theRealEnginePlaysAFileToItsEndAndMovesOn()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")},
                            true));
        QVERIFY(ProgramFolder::writeSilence(path("music/one.wav"), 2));
        QVERIFY(ProgramFolder::writeSilence(path("music/two.wav"), 2));
        QVERIFY(folder.start({QStringLiteral("one.wav"), QStringLiteral("two.wav")}));
        QVERIFY(waitFor([this] { return playCounts() == QList<int>({1, 1}); }, 30000));
        QCOMPARE(folder.boxes(), QStringList());
        QCOMPARE(folder.quit(20000), 0);
    }

    // A track of 2.5 s plays to its last sample: its length, stored in whole
    // seconds, does not cut off the half second after the second second.
    void theRealEnginePlaysTheLastSecondToItsEnd()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")},
                            true));
        const quint32 frames = 44100 * 5 / 2;
        writeTone(path("music/tone.wav"), frames);
        QVERIFY(folder.start({QStringLiteral("tone.wav")}));
        const auto heard = [this] {
            QFile tap(path("tap.wav"));
            if (!tap.open(QIODevice::ReadOnly))
                return quint32(0);
            const QByteArray bytes = tap.readAll().mid(44);
            const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
            quint32 count = 0;
            for (qsizetype frame = 0; frame < bytes.size() / 4; ++frame)
                count += samples[2 * frame] != 0 || samples[2 * frame + 1] != 0;
            return count;
        };
        QVERIFY(waitFor([this] { return playCounts() == QList<int>({1}); }, 60000));
        // All of it, but for a fade-in's first silent frames.
        QVERIFY2(waitFor([&] { return heard() >= frames - 4410; }, 60000),
                 qPrintable(QString::number(heard())));
        QVERIFY(heard() <= frames);
        QCOMPARE(folder.quit(20000), 0);
    }

    // The position stored on every tick of playback never rewrites the
    // settings file: twenty seconds of music (by the device's own clock) see
    // only the write of what the start-up changed (the windows' places),
    // where a save of every position would write about once a second; and
    // quitting writes the file once.
    void playingDoesNotRewriteTheSettings()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")},
                            true));
        QVERIFY(ProgramFolder::writeSilence(path("music/long.wav"), 60));
        QVERIFY(QDir().mkdir(dataPath()));
        QVERIFY(QFile::setPermissions(dataPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        FileWrites settingsWrites(dataPath(), "global.data");
        QVERIFY(settingsWrites.isValid());
        QVERIFY(folder.start({QStringLiteral("long.wav")}));
        const auto playedSeconds = [this] { return (QFileInfo(path("tap.wav")).size() - 44) / (44100 * 4); };
        QVERIFY2(waitFor([&] { return playedSeconds() >= 20; }, 120000),
                 qPrintable(QString::number(playedSeconds())));
        const int writes = settingsWrites.count();
        QVERIFY2(writes <= 2, qPrintable(QString::number(writes)));
        QCOMPARE(folder.quit(20000), 0);
        QCOMPARE(settingsWrites.count(), writes + 1);
    }

    void quittingWhileAFolderIsReadStopsTheJobs()
    {
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        for (int i = 0; i < 400; ++i)
            QVERIFY(ProgramFolder::writeSilence(path("music/%1.wav").arg(i, 3, 10, QLatin1Char('0')), 1));
        QVERIFY(folder.start({QStringLiteral(".")}));
        QVERIFY(waitFor([this] { return !playCounts().isEmpty(); }, 20000));
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY2(!folder.output().contains("QThread: Destroyed"), folder.output().constData());
    }

    // A station's address with a password, given on the command line, whose
    // station cannot be reached: the log and what the player prints name
    // the station without the password.
    void aStationsPasswordStaysOutOfTheLog()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so")}, true));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const QString address = QStringLiteral("http://alice:S3cretPw@127.0.0.1:%1/stream").arg(port);
        // A station added from the command line waits to be chosen; one in a
        // playlist file plays as it arrives.
        QFile list(path("music/station.m3u"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QVERIFY(list.write(address.toUtf8() + '\n') > 0);
        list.close();
        QVERIFY(folder.start({address, QStringLiteral("station.m3u")}));
        const QByteArray shown = QStringLiteral("http://alice:***@127.0.0.1:%1/stream").arg(port).toUtf8();
        QVERIFY2(waitFor([&] { return folder.logText().contains("station " + shown + " failed: "); }, 30000),
                 folder.logText().constData());
        QCOMPARE(folder.quit(20000), 0);
        const QByteArray log = folder.logText();
        QVERIFY2(log.contains("Running with arguments: "), log.constData());
        QVERIFY2(log.contains(shown), log.constData());
        QVERIFY2(!log.contains("S3cretPw"), log.constData());
        QVERIFY2(!folder.output().contains("S3cretPw"), folder.output().constData());
    }

    // A termination signal during start-up, before the player could set up
    // its handling, still ends it cleanly rather than killing it.
    void aSignalDuringStartUpQuitsCleanly()
    {
        QVERIFY(folder.make({kctree::testPlugins("/fake_soundengine.so")}));
        QVERIFY(folder.start());
        QDeadlineTimer deadline(kctest::waitMs(20000));
        while (!folder.hasBegun() && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(folder.hasBegun());
        ::kill(pid_t(folder.player()->processId()), SIGTERM);
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
        QCOMPARE(folder.player()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(folder.player()->exitCode(), 0);
    }

    void withoutASoundEngineOneBoxAndTheProgramRuns()
    {
        QVERIFY(folder.make({}, true));
        QVERIFY(folder.start());
        QVERIFY(waitFor([this] { return !folder.boxes().isEmpty(); }, 15000));
        QTest::qWait(500);
        QCOMPARE(folder.player()->state(), QProcess::Running);
        QCOMPARE(folder.boxes(), QStringList(QStringLiteral("Fatal error\tNo results sound engine!")));
        QCOMPARE(folder.quit(20000), 0);
    }

    void withoutASkinTheProgramEnds()
    {
        QVERIFY(folder.make({kctree::testPlugins("/fake_soundengine.so")}, false));
        QVERIFY(folder.start());
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
        QCOMPARE(folder.player()->exitCode(), 1);
        QCOMPARE(folder.boxes(), QStringList(QStringLiteral("Error!\tAny skin not found!")));
    }

    // Files opened into "Default" by a start that finds the library damaged
    // and rebuilds it are stored in the rebuilt file, as at any start.
    void filesOpenedAtARebuildingStartAreStored()
    {
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        KcXmlSerializer settings(QStringLiteral("KestrellaSettings"));
        settings.setGroup(QStringLiteral("AdvancedPlaylist"));
        settings.setValue(QStringLiteral("TrackOpenAction"), 1);
        QVERIFY(QDir().mkpath(dataPath()));
        QVERIFY(settings.saveToFile(dataPath() + QStringLiteral("/global.data"), true));
        constexpr int many = 400;
        QVERIFY(QDir().mkpath(path("music/many")) && QDir().mkpath(path("music/more")));
        for (int i = 0; i < many; ++i)
            QVERIFY(
                ProgramFolder::writeSilence(path("music/many/%1.wav").arg(i, 3, 10, QLatin1Char('0')), 1));
        for (int i = 0; i < 3; ++i)
            QVERIFY(ProgramFolder::writeSilence(path("music/more/%1.wav").arg(i), 1));
        QVERIFY(folder.start({QStringLiteral("many")}));
        QVERIFY2(waitFor([this] { return storedRows(QStringLiteral("many")) == many; }, 60000),
                 folder.logText().constData());
        QCOMPARE(folder.quit(20000), 0);

        // A page in the middle of the tracks overwritten.
        const QString file = dataPath() + QStringLiteral("/database.data");
        qint64 page = 0;
        {
            const auto db = kdb::KcDatabase::open(file);
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            const auto statement = transaction.connection().prepare(
                "SELECT pageno FROM dbstat WHERE name=?1 AND pagetype='leaf' ORDER BY pageno "
                "LIMIT 1 OFFSET (SELECT count(*)/2 FROM dbstat WHERE name=?1 AND "
                "pagetype='leaf')");
            statement->bindText(QStringLiteral("KcAudioTrack"));
            QVERIFY(statement->step());
            page = statement->integer(0);
            transaction.commit();
        }
        QVERIFY(page > 1);
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite) && damaged.seek((page - 1) * 4096));
        QCOMPARE(damaged.write(QByteArray(4096, '\x5a')), 4096);
        damaged.close();

        QVERIFY(folder.start({QStringLiteral("more")}));
        QVERIFY2(waitFor([this] { return storedRows(QStringLiteral("more")) == 3; }, 30000),
                 qPrintable(folder.boxes().join('\n') + folder.logText()));
        QVERIFY2(folder.boxes().join('\n').contains(QStringLiteral("Damaged database\t")),
                 qPrintable(folder.boxes().join('\n')));
        const qint64 kept = storedRows(QStringLiteral("many"));
        QVERIFY(kept > 0 && kept < many);
        QCOMPARE(folder.quit(20000), 0);

        // The next start keeps them.
        QVERIFY(folder.start());
        QVERIFY(waitFor([this] { return folder.printedSoFar().contains("Interface built"); }, 30000));
        QCOMPARE(folder.quit(20000), 0);
        QCOMPARE(storedRows(QStringLiteral("more")), 3);
        QCOMPARE(storedRows(QStringLiteral("many")), kept);
    }

    // Nothing of a database can be read (a folder stands in its place): the
    // box names it and asks whether to start with an empty library; the
    // recorded answer, No, ends the program and leaves the place as it was.
    void anUnreadableDatabaseAsksAndNoEndsTheProgram()
    {
        QVERIFY(folder.make({kctree::testPlugins("/fake_soundengine.so")}, true));
        const QString database = dataPath() + QStringLiteral("/database.data");
        QVERIFY(QDir().mkpath(database));
        QVERIFY(folder.start());
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
        QCOMPARE(folder.player()->exitCode(), 3);
        const QString box = folder.boxes().join(QLatin1Char('\n'));
        QVERIFY2(box.startsWith(QStringLiteral("Damaged database\t")) && box.contains(database) &&
                     box.contains(QStringLiteral("Start with an empty library?")),
                 qPrintable(box));
        QVERIFY(QFileInfo(database).isDir());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
