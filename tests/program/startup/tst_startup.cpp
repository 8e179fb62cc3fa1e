// The player from start to quit: a program folder of its own beside a copy
// of the program (a minimal skin in "Skins", the fake sound engine and the
// tag provider in "plugins"), a temporary HOME, and modal boxes recorded and
// closed through KESTRELLA_MODAL_BOX_LOG.
#include "common/kcxmlserializer.h"
#include "library/db/kcdatabase.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>

namespace
{

// A WAVE file of seconds of 8 kHz mono 16-bit silence.
void writeWave(const QString &path, int seconds)
{
    const quint32 bytes = 8000 * 2 * seconds;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    file.write(QByteArray(int(bytes), '\0'));
}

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

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<QProcess> player;

    QString path(const QString &name) const { return root->filePath(name); }
    QString dataPath() const { return path(QStringLiteral("home/.Kestrella")); }

    // A program folder with the given plug-ins and, when skin, the skin
    // "Default" as a skin folder.
    void makeProgramFolder(const QStringList &plugins, bool skin)
    {
        root.reset(new QTemporaryDir);
        QDir dir(root->path());
        QVERIFY(dir.mkpath(QStringLiteral("program/plugins")));
        QVERIFY(dir.mkpath(QStringLiteral("home/.runtime")));
        QVERIFY(dir.mkpath(QStringLiteral("music")));
        QFile::setPermissions(path("home/.runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::copy(QStringLiteral(KC_BIN_DIR "/kestrella"), path("program/kestrella")));
        QFile::setPermissions(path("program/kestrella"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(QStringLiteral(KC_BIN_DIR "/libkestrella_sdk.so"),
                            path("program/libkestrella_sdk.so")));
        for (const QString &plugin : plugins)
            QVERIFY(QFile::link(plugin, path("program/plugins/") + QFileInfo(plugin).fileName()));
        if (skin) {
            QVERIFY(dir.mkpath(QStringLiteral("program/Skins/Default")));
            KcXmlSerializer document(QStringLiteral("TormalinAudioPlayerSkin"));
            document.setGroup(QStringLiteral("Info"));
            document.setValue(QStringLiteral("Name"), QStringLiteral("Default"));
            document.rootElement().append_child("global");
            QVERIFY(document.saveToFile(path("program/Skins/Default/skin.xml"), false));
        }
    }

    void start(const QStringList &arguments = {})
    {
        player.reset(new QProcess);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("home/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("home/.runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), path("boxes.txt"));
        // The real engine plays on its silent device, which writes what it
        // plays to "tap.wav".
        env.insert(QStringLiteral("KC_AUDIO_DEVICE"), QStringLiteral("nosound"));
        env.insert(QStringLiteral("KC_AUDIO_TAP"), path("tap.wav"));
        player->setProcessEnvironment(env);
        player->setProcessChannelMode(QProcess::MergedChannels);
        // Started from the music folder, as "kestrella ." in a shell.
        player->setWorkingDirectory(path("music"));
        player->start(path("program/kestrella"), arguments);
        QVERIFY(player->waitForStarted(5000));
    }

    // SIGTERM; the exit code, or -1 when the player does not end, -2 when
    // it crashed. What it printed is kept in `output`.
    int quit()
    {
        ::kill(pid_t(player->processId()), SIGTERM);
        const bool finished = player->waitForFinished(20000);
        output = player->readAll();
        if (!finished)
            return -1;
        return player->exitStatus() == QProcess::NormalExit ? player->exitCode() : -2;
    }

    QByteArray output;

    QStringList boxes() const
    {
        QFile file(path("boxes.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

    bool waitFor(const std::function<bool()> &condition, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired() || player->state() == QProcess::NotRunning)
                return condition();
            QThread::msleep(100);
        }
        return true;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (player && player->state() != QProcess::NotRunning) {
            player->kill();
            player->waitForFinished(5000);
        }
    }

    void playsAFolderFromTheCommandLine()
    {
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so", KC_BIN_DIR "/plugins/tagprovider.so"},
                          true);
        writeWave(path("music/one.wav"), 3);
        writeWave(path("music/two.wav"), 3);
        start({QStringLiteral(".")});
        QVERIFY(waitFor([this] { return QFileInfo(dataPath() + "/files").isDir(); }, 10000));
        QVERIFY(QFile::exists(dataPath() + "/database.data"));
        QVERIFY2(waitFor(
                     [this] {
                         return playCounts() == QList<int>({1, 0});
                     },
                     20000),
                 qPrintable(QString::number(playCounts().size())));
        QCOMPARE(boxes(), QStringList());
        QFile::remove(dataPath() + "/global.data");
        QCOMPARE(quit(), 0);
        QVERIFY(QFile::exists(dataPath() + "/global.data"));

        // The database is reused as it is.
        start();
        QTest::qWait(1500);
        QCOMPARE(playCounts(), QList<int>({1, 0}));
        QCOMPARE(quit(), 0);
    }

    void theRealEnginePlaysAFileToItsEndAndMovesOn()
    {
        makeProgramFolder({KC_BIN_DIR "/plugins/bassengine.so", KC_BIN_DIR "/plugins/tagprovider.so"}, true);
        writeWave(path("music/one.wav"), 2);
        writeWave(path("music/two.wav"), 2);
        start({QStringLiteral("one.wav"), QStringLiteral("two.wav")});
        QVERIFY(waitFor([this] { return playCounts() == QList<int>({1, 1}); }, 30000));
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(quit(), 0);
    }

    // A track of 2.5 s plays to its last sample: its length, stored in whole
    // seconds, does not cut off the half second after the second second.
    void theRealEnginePlaysTheLastSecondToItsEnd()
    {
        makeProgramFolder({KC_BIN_DIR "/plugins/bassengine.so", KC_BIN_DIR "/plugins/tagprovider.so"}, true);
        const quint32 frames = 44100 * 5 / 2;
        writeTone(path("music/tone.wav"), frames);
        start({QStringLiteral("tone.wav")});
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
        QVERIFY2(waitFor([&] { return heard() >= frames - 4410; }, 60000), qPrintable(QString::number(heard())));
        QVERIFY(heard() <= frames);
        QCOMPARE(quit(), 0);
    }

    void quittingWhileAFolderIsReadStopsTheJobs()
    {
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so", KC_BIN_DIR "/plugins/tagprovider.so"},
                          true);
        for (int i = 0; i < 400; ++i)
            writeWave(path("music/%1.wav").arg(i, 3, 10, QLatin1Char('0')), 1);
        start({QStringLiteral(".")});
        QVERIFY(waitFor([this] { return !playCounts().isEmpty(); }, 20000));
        QCOMPARE(quit(), 0);
        QVERIFY2(!output.contains("QThread: Destroyed"), output.constData());
    }

    void withoutASoundEngineOneBoxAndTheProgramRuns()
    {
        makeProgramFolder({}, true);
        start();
        QVERIFY(waitFor([this] { return !boxes().isEmpty(); }, 15000));
        QTest::qWait(500);
        QCOMPARE(player->state(), QProcess::Running);
        QCOMPARE(boxes(), QStringList(QStringLiteral("Fatal error\tNo results sound engine!")));
        QCOMPARE(quit(), 0);
    }

    void withoutASkinTheProgramEnds()
    {
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so"}, false);
        start();
        QVERIFY(player->waitForFinished(20000));
        QCOMPARE(player->exitCode(), 1);
        QCOMPARE(boxes(), QStringList(QStringLiteral("Error!\tAny skin not found!")));
    }

    void anUnopenableDatabaseEndsTheProgram()
    {
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so"}, true);
        QVERIFY(QDir().mkpath(dataPath() + QStringLiteral("/database.data")));
        start();
        QVERIFY(player->waitForFinished(20000));
        QCOMPARE(player->exitCode(), 3);
        QCOMPARE(boxes().size(), 1);
        QVERIFY(boxes().first().contains(dataPath() + QStringLiteral("/database.data")));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
