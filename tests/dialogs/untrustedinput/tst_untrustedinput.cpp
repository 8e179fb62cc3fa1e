// The player from start to quit with what strangers put in its way, in a
// program folder of its own beside a copy of the program (a minimal skin,
// chosen plug-ins) and a temporary HOME: a music folder with devices, a pipe
// and a sparse giant beside good files; a plug-in folder with a truncated
// plug-in and a library that is no add-on; the data folder's permissions.
#include "common/kcxmlserializer.h"
#include "library/db/kcdatabase.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>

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

mode_t modeOf(const QString &path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class TestUntrustedInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<QProcess> player;
    QByteArray output;

    QString path(const QString &name) const { return root->filePath(name); }
    QString dataPath() const { return path(QStringLiteral("home/.Kestrella")); }

    void makeProgramFolder(const QStringList &plugins)
    {
        root.reset(new QTemporaryDir);
        QDir dir(root->path());
        QVERIFY(dir.mkpath(QStringLiteral("program/plugins")));
        QVERIFY(dir.mkpath(QStringLiteral("program/Skins/Default")));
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
        KcXmlSerializer document(QStringLiteral("TormalinAudioPlayerSkin"));
        document.setGroup(QStringLiteral("Info"));
        document.setValue(QStringLiteral("Name"), QStringLiteral("Default"));
        document.rootElement().append_child("global");
        QVERIFY(document.saveToFile(path("program/Skins/Default/skin.xml"), false));
    }

    void start(const QStringList &arguments)
    {
        player.reset(new QProcess);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("home/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("home/.runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), path("boxes.txt"));
        env.insert(QStringLiteral("KC_AUDIO_DEVICE"), QStringLiteral("nosound"));
        player->setProcessEnvironment(env);
        player->setProcessChannelMode(QProcess::MergedChannels);
        player->setWorkingDirectory(path("music"));
        player->start(path("program/kestrella"), arguments);
        QVERIFY(player->waitForStarted(5000));
    }

    // SIGTERM; the exit code, or -1 when the player does not end within
    // ms, -2 when it crashed. What it printed is kept in `output`.
    int quit(int ms)
    {
        ::kill(pid_t(player->processId()), SIGTERM);
        const bool finished = player->waitForFinished(ms);
        output = player->readAll();
        if (!finished)
            return -1;
        return player->exitStatus() == QProcess::NormalExit ? player->exitCode() : -2;
    }

    QByteArray logText() const
    {
        QFile file(dataPath() + QStringLiteral("/application.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    // Links to endless devices, a pipe and a 2 GB file of zeros named .mp3
    // beside good files: the good files are imported, the rest passed over,
    // and SIGTERM, after the import or in the middle of it, ends the player
    // within 2 s.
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
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so", KC_BIN_DIR "/plugins/tagprovider.so"});
        QStringList good;
        for (int i = 0; i < goodFiles; ++i) {
            good << path("music/%1.wav").arg(i, 3, 10, QLatin1Char('0'));
            writeWave(good.last(), 1);
        }
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("music/zero.mp3")));
        QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), path("music/random.wav")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("music/pipe.mp3")).constData(), 0600), 0);
        QFile sparse(path("music/sparse.mp3"));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
        sparse.close();

        start({QStringLiteral(".")});
        if (waitForAll) {
            QVERIFY2(waitFor([&] { return tracks("file") == good; }, 30000),
                     qPrintable(tracks("file").join(' ')));
        } else {
            // The folder is read from the moment the interface is built.
            QVERIFY(waitFor([this] { return logText().contains("Interface built"); }, 30000));
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(quit(20000), 0);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        for (const QString &file : tracks("file"))
            QVERIFY2(good.contains(file), qPrintable(file));
    }

    // A truncated copy of a plug-in and a library without the add-on entry
    // point in the plug-in folder: the player starts and plays with the real
    // engine, and the log names each of them.
    void brokenLibrariesInThePluginFolder()
    {
        makeProgramFolder({KC_BIN_DIR "/plugins/bassengine.so", KC_BIN_DIR "/plugins/tagprovider.so"});
        QFile engine(QStringLiteral(KC_BIN_DIR "/plugins/bassengine.so"));
        QFile truncated(path("program/plugins/enginecopy.so"));
        QVERIFY(engine.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
        truncated.write(engine.read(engine.size() / 2));
        truncated.close();
        QVERIFY(QFile::copy(QStringLiteral(ADDON_NONE), path("program/plugins/plain.so")));
        writeWave(path("music/one.wav"), 1);

        start({QStringLiteral("one.wav")});
        QVERIFY2(waitFor([this] { return tracks("playsCount") == QStringList{"1"}; }, 30000),
                 logText().constData());
        QCOMPARE(quit(20000), 0);
        const QByteArray log = logText();
        QVERIFY2(log.contains("skipped " + QFile::encodeName(path("program/plugins/enginecopy.so"))),
                 log.constData());
        QVERIFY2(log.contains("skipped " + QFile::encodeName(path("program/plugins/plain.so"))),
                 log.constData());
        // The player's own plug-ins are no add-ons, and not taken for broken ones.
        QVERIFY(!log.contains("bassengine.so"));
        QVERIFY(!log.contains("tagprovider.so"));
    }

    // After a first start the data folder and every file in it are the
    // user's alone.
    void dataFolderIsPrivate()
    {
        makeProgramFolder({KC_TEST_PLUGIN_DIR "/fake_soundengine.so", KC_BIN_DIR "/plugins/tagprovider.so"});
        writeWave(path("music/one.wav"), 1);
        start({QStringLiteral("one.wav")});
        QVERIFY(waitFor([this] { return !tracks("file").isEmpty(); }, 30000));
        QCOMPARE(quit(20000), 0);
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
        start({});
        QVERIFY(waitFor([this] { return logText().count("Interface built") == 2; }, 30000));
        QCOMPARE(quit(20000), 0);
        QCOMPARE(modeOf(dataPath()), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestUntrustedInput)
#include "tst_untrustedinput.moc"
