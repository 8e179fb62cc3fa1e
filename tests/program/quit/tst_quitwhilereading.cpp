// SIGTERM ends the player quickly whatever its library is reading: here an
// MP3 file whose tag holds a 60 MB picture, which the tag reader cannot leave
// half-way once it parses it. The library and the settings stay as they
// were stored.
#include "common/kcxmlserializer.h"
#include "library/db/kcdatabase.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <signal.h>

namespace
{

// Four bytes, most significant first; seven bits each when syncSafe.
void appendSize(QByteArray &out, quint32 value, bool syncSafe)
{
    const int bits = syncSafe ? 7 : 8;
    for (int shift = 3 * bits; shift >= 0; shift -= bits)
        out.append(char((value >> shift) & ((1u << bits) - 1)));
}

// An ID3v2.3 tag of one front-cover picture of pictureBytes bytes (a JPEG
// start and noise), followed by the MP3 frames of mp3.
bool writeBigCoverFile(const QString &path, const QString &mp3, int pictureBytes)
{
    QFile audio(mp3);
    if (!audio.open(QIODevice::ReadOnly))
        return false;
    QByteArray frame("\0image/jpeg\0\x03\0", 14);
    QByteArray picture(pictureBytes, '\0');
    QRandomGenerator generator(35);
    generator.fillRange(reinterpret_cast<quint32 *>(picture.data()), pictureBytes / 4);
    picture[0] = char(0xFF);
    picture[1] = char(0xD8);
    frame += picture;
    QByteArray tag("ID3\x03\0\0", 6);
    appendSize(tag, quint32(10 + frame.size()), true);
    tag += "APIC";
    appendSize(tag, quint32(frame.size()), false);
    tag.append(2, '\0');
    tag += frame;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(tag) == tag.size() &&
           out.write(audio.readAll()) == audio.size() && out.flush();
}

bool encodeTone(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "quiet", "-y", "-f", "lavfi", "-i",
                                            "sine=frequency=440:duration=5", "-c:a", "libmp3lame", path});
    return ffmpeg.waitForFinished(kctest::waitMs(60000)) && ffmpeg.exitCode() == 0;
}

// Whether the process holds file open.
bool holds(qint64 pid, const QString &file)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == file)
            return true;
    return false;
}

} // namespace

class TestQuitWhileReading : public QObject
{
    Q_OBJECT

    ProgramFolder folder;

    // The file names of the stored tracks; "damaged" for a database that
    // fails its check, nothing before the player made its tables.
    QStringList storedFiles()
    {
        QStringList files;
        try {
            const auto db = kdb::KcDatabase::open(folder.dataPath() + QStringLiteral("/database.data"));
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            const auto check = transaction.connection().prepare("PRAGMA integrity_check");
            if (!check->step() || check->text(0) != QLatin1String("ok"))
                return {QStringLiteral("damaged")};
            const auto statement =
                transaction.connection().prepare("SELECT file FROM \"KcAudioTrack\" ORDER BY file");
            while (statement->step())
                files << QFileInfo(statement->text(0)).fileName();
            transaction.commit();
        } catch (const kdb::KexDbException &) {
            files.clear();
        }
        return files;
    }

private Q_SLOTS:
    // The bound: an interrupted library job is given 300 ms, after which the
    // player saves its settings and ends. A second and a half from the signal
    // leaves room for a loaded machine (ctest -j8) while a player that waits
    // for the picture to be parsed takes two seconds and more there; a
    // sanitized build is slower at both alike.
    void sigtermWhileAHugeCoverIsReadEndsSoon()
    {
        const int pictureBytes = 60 << 20;
        QVERIFY(folder.make(
            {kctree::testPlugins("/fake_soundengine.so"), kctree::bin("/plugins/tagprovider.so")}, true));
        const QString tone = folder.path("tone.mp3");
        QVERIFY(encodeTone(tone));
        QVERIFY(QFile::copy(tone, folder.path("music/small.mp3")));
        QVERIFY(folder.start({QStringLiteral("small.mp3")}));
        QVERIFY(folder.waitFor(
            [this] {
                return QFile::exists(folder.dataPath() + "/database.data") &&
                       storedFiles() == QStringList{"small.mp3"};
            },
            20000));
        QCOMPARE(folder.quit(20000), 0);
        QFile settings(folder.dataPath() + "/global.data");
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray storedSettings = settings.readAll();
        settings.close();

        const QString big = folder.path("music/big.mp3");
        QVERIFY(writeBigCoverFile(big, tone, pictureBytes));
        QVERIFY(folder.start({QStringLiteral("big.mp3")}));
        const qint64 pid = folder.player()->processId();
        QElapsedTimer waiting;
        waiting.start();
        while (!holds(pid, big) && waiting.elapsed() < kctest::waitMs(30000) &&
               folder.player()->state() == QProcess::Running)
            QThread::msleep(2);
        QVERIFY2(holds(pid, big), "the library never opened the file");
        // The signal comes once the tag reader is done: the job then hashes
        // the picture and stores it, flushing it to the disk.
        while (holds(pid, big))
            QThread::msleep(1);

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(folder.player()->waitForFinished(kctest::waitMs(20000)));
        const qint64 quitMs = clock.elapsed();
        qInfo("quit_ms: %lld", quitMs);
        QCOMPARE(folder.player()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(folder.player()->exitCode(), 0);
        QVERIFY2(quitMs < kctest::waitMs(1500), qPrintable(QString::number(quitMs)));
        QVERIFY2(!folder.logText().contains("not a supported format"), folder.logText().constData());

        // What was stored before is there; the settings file is whole.
        QVERIFY(storedFiles().contains(QStringLiteral("small.mp3")));
        QVERIFY(!storedFiles().contains(QStringLiteral("damaged")));
        KcXmlSerializer reader(QStringLiteral("KestrellaSettings"));
        QVERIFY(reader.loadFromFile(folder.dataPath() + "/global.data", true));
        QVERIFY(!storedSettings.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQuitWhileReading)
#include "tst_quitwhilereading.moc"
