// The player from start to quit with what strangers put in its way, in a
// program folder of its own beside a copy of the program (a minimal skin,
// chosen plug-ins) and a temporary HOME: a music folder with devices, a pipe
// and a sparse giant beside good files; a plug-in folder with a truncated
// plug-in and a library that is no add-on; the data folder's permissions; a
// station on 127.0.0.1 whose title is markup naming an endless device.
#include "icytestserver.h"
#include "library/db/kcdatabase.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace
{
const QByteArray AddonNone = kctree::testAddon("addon_none");

mode_t modeOf(const QString &path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The anonymous resident memory of process pid in KiB (the heap; the pages
// of mapped libraries come and go as the kernel likes); -1 when unknown.
qint64 anonymousKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// Twenty seconds of an MP2 tone, as stations send it; empty without ffmpeg.
QByteArray tone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.mp2"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=20",
                  "-ac", "2", "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    QFile mp2(file);
    if (!ffmpeg.waitForFinished(kctest::waitMs(60000)) || ffmpeg.exitCode() != 0 ||
        !mp2.open(QIODevice::ReadOnly))
        return {};
    return mp2.readAll();
}

} // namespace

class TestUntrustedInput : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    QString path(const QString &name) const { return folder.path(name); }
    QString dataPath() const { return folder.dataPath(); }
    QByteArray logText() const { return folder.logText(); }
    bool waitFor(const std::function<bool()> &condition, int ms) const
    {
        return folder.waitFor(condition, ms);
    }

    // The column of the stored tracks, in file order; empty while the
    // player has not made its tables.
    QStringList tracks(const char *column)
    {
        QStringList values;
        const QString file = dataPath() + QStringLiteral("/database.data");
        if (!QFile::exists(file))
            return values;
        try {
            const auto db = kdb::KcDatabase::open(file);
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            const auto statement = transaction.connection().prepare(QByteArray("SELECT ") + column +
                                                                    " FROM \"KcAudioTrack\" ORDER BY file");
            while (statement->step())
                values << statement->text(0);
            transaction.commit();
        } catch (const kdb::KexDbException &) {
            values.clear();
        }
        return values;
    }

private Q_SLOTS:
    // Links to endless devices, a pipe and a 2 GB file of zeros named .mp3
    // beside good files: the good files are imported, the rest passed over,
    // and SIGTERM, after the import or in the middle of it, ends the player
    // promptly.
    void hostileMusicFolder_data()
    {
        QTest::addColumn<int>("goodFiles");
        QTest::addColumn<bool>("waitForAll");
        QTest::newRow("after the import") << 3 << true;
        QTest::newRow("during the import") << 1000 << false;
    }

    void hostileMusicFolder()
    {
        QFETCH(int, goodFiles);
        QFETCH(bool, waitForAll);
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QStringList good;
        for (int i = 0; i < goodFiles; ++i) {
            good << path("music/%1.wav").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(ProgramFolder::writeSilence(good.last(), 1));
        }
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("music/zero.mp3")));
        QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), path("music/random.wav")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("music/pipe.mp3")).constData(), 0600), 0);
        QFile sparse(path("music/sparse.mp3"));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
        sparse.close();

        QVERIFY(folder.start({QStringLiteral(".")}));
        if (waitForAll) {
            QVERIFY2(waitFor([&] { return tracks("file") == good; }, 30000),
                     qPrintable(tracks("file").join(' ')));
        } else {
            // The folder is read from the moment the interface is built.
            QVERIFY(waitFor([this] { return folder.printedSoFar().contains("Interface built"); }, 30000));
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(folder.quit(20000), 0);
        // Reading the giant or a device held quitting for minutes; an idle
        // machine quits in well under 2 s, a loaded one may take a few.
        QVERIFY2(clock.elapsed() < kctest::waitMs(10000), qPrintable(QString::number(clock.elapsed())));
        for (const QString &file : tracks("file"))
            QVERIFY2(good.contains(file), qPrintable(file));
    }

    // A truncated copy of a plug-in and a library without the add-on entry
    // point in the plug-in folder: the player starts and plays with the real
    // engine, and the log names each of them.
    void brokenLibrariesInThePluginFolder()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QFile engine(kctree::bin("/plugins/bassengine.so"));
        QFile truncated(path("program/plugins/enginecopy.so"));
        QVERIFY(engine.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
        truncated.write(engine.read(engine.size() / 2));
        truncated.close();
        QVERIFY(QFile::copy(QString::fromUtf8(AddonNone), path("program/plugins/plain.so")));
        QVERIFY(ProgramFolder::writeSilence(path("music/one.wav"), 1));

        QVERIFY(folder.start({QStringLiteral("one.wav")}));
        QVERIFY2(waitFor([this] { return tracks("playsCount") == QStringList{"1"}; }, 30000),
                 logText().constData());
        QCOMPARE(folder.quit(20000), 0);
        const QByteArray log = logText();
        QVERIFY2(log.contains("skipped " + QFile::encodeName(path("program/plugins/enginecopy.so"))),
                 log.constData());
        QVERIFY2(log.contains("skipped " + QFile::encodeName(path("program/plugins/plain.so"))),
                 log.constData());
        // The player's own plug-ins are no add-ons, and not taken for broken ones.
        QVERIFY(!log.contains("bassengine.so"));
        QVERIFY(!log.contains("tagprovider.so"));
    }

    // A station whose StreamTitle is "<img src=/dev/zero>", with the
    // shipped skin's display showing the title: read as markup, the player
    // read the device on its GUI thread until its memory ran out (gigabytes
    // within seconds). Its memory stays where it was while it plays several
    // seconds of the station, the title coming again in every block.
    void stationTitleWithMarkup()
    {
        const QByteArray payload = tone();
        QVERIFY2(!payload.isEmpty(), "ffmpeg makes the station's tone");
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(folder.useShippedSkin());
        IcyTestServer station(payload);
        station.bytesPerSecond = 16000;
        station.burstBytes = 64000;
        station.setTitle("<img src=/dev/zero>");
        // A list naming the station: the first item a list adds plays.
        QFile list(path("music/station.pls"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[playlist]\nNumberOfEntries=1\nFile1=" + station.url("/stream") + "\n");
        list.close();
        QVERIFY(folder.start({QStringLiteral("station.pls")}));
        const qint64 pid = folder.player()->processId();
        const QString tap = path("tap.wav");
        // One second of the silent device's 44.1 kHz stereo 16-bit sound.
        constexpr qint64 Second = 44100 * 4;
        QVERIFY2(waitFor([&] { return fileSize(tap) > Second; }, 30000), logText().constData());
        const qint64 before = anonymousKb(pid);
        const qint64 played = fileSize(tap);
        QVERIFY(before > 0);
        QVERIFY2(waitFor([&] { return fileSize(tap) > played + 5 * Second; }, 30000), logText().constData());
        const qint64 after = anonymousKb(pid);
        QCOMPARE(folder.quit(20000), 0);
        // The title alone, read whole, would be far above this.
        QVERIFY2(after - before < 64 * 1024,
                 qPrintable(QStringLiteral("%1 KiB -> %2 KiB").arg(before).arg(after)));
    }

    // After a first start the data folder and every file in it are the
    // user's alone.
    void dataFolderIsPrivate()
    {
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(ProgramFolder::writeSilence(path("music/one.wav"), 1));
        QVERIFY(folder.start({QStringLiteral("one.wav")}));
        QVERIFY(waitFor([this] { return !tracks("file").isEmpty(); }, 30000));
        QCOMPARE(folder.quit(20000), 0);
        QVERIFY(QFile::exists(dataPath() + QStringLiteral("/global.data")));
        QCOMPARE(modeOf(dataPath()), mode_t(0700));
        int files = 0;
        QDirIterator entries(dataPath(), QDir::Files | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString file = entries.next();
            QVERIFY2(modeOf(file) == 0600, qPrintable(file + " " + QString::number(modeOf(file), 8)));
            ++files;
        }
        QVERIFY(files >= 3); // settings, log, database

        // A data folder found open to others is closed at the next start.
        QVERIFY(QFile::setPermissions(dataPath(), QFileDevice::Permissions(0x7755)));
        QVERIFY(folder.start({}));
        QVERIFY(waitFor([this] { return folder.printedSoFar().contains("Interface built"); }, 30000));
        QCOMPARE(folder.quit(20000), 0);
        QCOMPARE(modeOf(dataPath()), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestUntrustedInput)
#include "tst_untrustedinput.moc"
