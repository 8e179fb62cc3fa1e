#include "common/kcblowfish.h"
#include "core/kcplayersettings.h"
#include "platform/log/kclogger.h"
#include "tests/fixtures/smallfilesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

QString settingsPath()
{
    return QDir::homePath() + "/.Kestrella/global.data";
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Deciphers and decompresses a settings file by hand.
QByteArray documentOf(const QByteArray &data)
{
    const quint32 iv[2] = {0, 0};
    QByteArray plain(data.size(), '\0');
    KcBlowfish(QStringLiteral("5d0c7e93a1f84b26c3e9d07a4b18f652"), KcBlowfish::ECB, iv)
        .decrypt(data.constData(), plain.data(), uint(data.size()));
    plain.chop(plain.isEmpty() ? 0 : uchar(plain.back()));
    return qUncompress(plain);
}

QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

} // namespace

class TestKcPlayerSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void announcesTheGroupPart();
    void batchesAnnounceOnce();
    void defaults();
    void everyTypeSurvivesARestart();
    void savesAboutASecondAfterTheLastChange();
    void silentWritesDoNotPostponeASave();
    void silentWritesAloneWaitUntilTheyStop();
    void unchangedValuesWriteNothing();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void earlierDamagedCopiesAreKept();
    void unwritableFileIsRetried();
    void fullDiskKeepsTheStoredSettings();
};

void TestKcPlayerSettings::init()
{
    QDir(QDir::homePath() + "/.Kestrella").removeRecursively();
}

void TestKcPlayerSettings::announcesTheGroupPart()
{
    KcPlayerSettings settings;
    QSignalSpy spy(&settings, &KcPlayerSettings::settingsChanged);
    const QList<std::pair<std::function<void()>, int>> setters = {
        {[&] { settings.setVolume(10); }, SoundPart},
        {[&] { settings.setCurrentSkinName("x"); }, SkinPart},
        {[&] { settings.setSkinColor(Qt::red); }, SkinColorPart},
        {[&] { settings.setRepeat(true); }, PlaylistPart},
        {[&] { settings.setPlaybackStatus(2); }, PlaylistPart},
        {[&] { settings.setStartupVolume(3); }, AdvancedStartupAndShutdownPart},
        {[&] { settings.setPresets("p"); }, EqualizerPart},
        {[&] { settings.setPlayerGeometry(QRect(1, 1, 2, 2)); }, WindowsPart},
        {[&] { settings.setHotkeysEnabled(false); }, HotkeysPart},
        {[&] { settings.setPluginsData("d"); }, PluginsPart},
        {[&] { settings.setSlidersSensitivity(2); }, AdvancedInterfacePart},
        {[&] { settings.setTrackOpenAction(1); }, AdvancedPlaylistPart},
        {[&] { settings.setLanguageCode("ru"); }, LanguagePart},
        {[&] { settings.setEffectEnabled(4, true); }, SoundEffectsPart},
        {[&] { settings.setInternetProxyAuthRequired(true); }, InternetPart},
        {[&] { settings.setCheckUpdatesDaily(true); }, GeneralPart},
    };
    for (const auto &[setter, part] : setters) {
        spy.clear();
        setter();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), part);
    }

    spy.clear();
    {
        const KcPlayerSettings::SilentChanges silently(&settings);
        settings.setCurrentTrackPosition(5000);
    }
    QCOMPARE(spy.size(), 0);
    QCOMPARE(settings.currentTrackPosition(), 5000);
}

void TestKcPlayerSettings::batchesAnnounceOnce()
{
    KcPlayerSettings settings;
    QSignalSpy spy(&settings, &KcPlayerSettings::settingsChanged);

    settings.commitChanges();
    QCOMPARE(spy.size(), 0);

    settings.beginChanges();
    settings.setVolume(1);
    settings.setRepeat(true);
    QCOMPARE(spy.size(), 0);
    settings.commitChanges();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0x9);

    settings.beginChanges();
    settings.setVolume(2);
    settings.beginChanges();
    settings.setLanguageCode("de");
    settings.commitChanges();
    settings.setRepeat(false);
    QCOMPARE(spy.size(), 0);
    settings.commitChanges();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), SoundPart | LanguagePart | PlaylistPart);

    settings.beginChanges();
    settings.commitChanges();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
}

void TestKcPlayerSettings::defaults()
{
    KcPlayerSettings settings;
    QCOMPARE(settings.internetProxyPort(), 80);
    QVERIFY(settings.presets().isNull());
    QVERIFY(!settings.playerGeometry().isValid());
    QVERIFY(!settings.skinColor().isValid());
    QVERIFY(settings.pluginsData().isNull());
    QVERIFY(settings.soundEngine().isNull());
    QCOMPARE(settings.volume(), 80);
    QCOMPARE(settings.startupMode(), 3);
    QCOMPARE(settings.currentTrack(), -1);
    QCOMPARE(settings.currentSkinName(), QStringLiteral("Default"));
    QCOMPARE(settings.currentPreset(), QStringLiteral("Custom"));
    QCOMPARE(settings.creeplineStreamTrackTemplate(),
             QStringLiteral(".:: {ST} :: {AT} - {TL} :: {SR} :: {BT} ::."));
    QCOMPARE(settings.playlistItemSecondLineTemplate(), QStringLiteral("{FS} :: {SR}, {BT}"));
    QCOMPARE(settings.trayDoubleClickAction(), 3);
    QVERIFY(settings.fadeInVolumeAtTrackBegin());
    QCOMPARE(settings.fadeInVolumeAtTrackBeginInterval(), 1000);

    settings.setEffectValue(16, 7);
    QCOMPARE(settings.effectValue(32), 0);
    QCOMPARE(settings.effectValue(16), 7);
    QCOMPARE(settings.effectValue(3), 0);

    // A group read but never written is still saved.
    settings.styleEnabled();
    QVERIFY(settings.saveAll());
    const QByteArray document = documentOf(readFile(settingsPath()));
    QVERIFY(document.contains("<Skin />") || document.contains("<Skin/>"));
    QVERIFY(document.contains("<EffectValue_16 type=\"int\">7</EffectValue_16>"));
}

void TestKcPlayerSettings::everyTypeSurvivesARestart()
{
    const QString cyrillic = QString::fromUtf8("Пресет «Рок» №1");
    const QUuid engine = QUuid::createUuid();
    {
        auto settings = std::make_unique<KcPlayerSettings>();
        settings->setLaunchOnStartup(true);
        settings->setEqualizerGeometry(QRect(10, 20, 300, 400));
        settings->setInternetProxyPassword(cyrillic);
        settings->setInternetProxyPort(3128);
        settings->setSoundEngine(engine);
        settings->setSkinColor(QColor("#a0b0c0"));
        settings->setPresets(cyrillic + ",1,2,3");
        settings->setPresets(QString(""));
        settings->setCurrentPreset(cyrillic);
        settings->setPluginsData(QByteArray("\0\x01\xff", 3));
        settings->setHotkeysData("<hotkeys/>");
        settings->setEffectEnabled(128, true);
        settings->setSlidersSensitivity(9);
        settings->setInternetProxyAuthRequired(true);
    }
    const QByteArray file = readFile(settingsPath());
    QVERIFY(!file.isEmpty());
    QCOMPARE(file.size() % 8, 0);
    QVERIFY(!file.contains("<?xml"));
    const QByteArray document = documentOf(file);
    QVERIFY(document.startsWith("<?xml version=\"1.0\"?>\n<KestrellaSettings>\n"));
    QVERIFY(document.contains("<InternetProxyAuthRequied type=\"bool\">true</InternetProxyAuthRequied>"));
    QVERIFY(document.contains("<SlidersSansability type=\"int\">9</SlidersSansability>"));
    QVERIFY(document.contains("<Engine type=\"QString\">" + engine.toString().toUtf8() + "</Engine>"));
    QVERIFY(document.contains(cyrillic.toUtf8()));

    KcPlayerSettings settings;
    QVERIFY(settings.launchOnStartup());
    QCOMPARE(settings.equalizerGeometry(), QRect(10, 20, 300, 400));
    QCOMPARE(settings.internetProxyPassword(), cyrillic);
    QCOMPARE(settings.internetProxyPort(), 3128);
    QCOMPARE(settings.soundEngine(), engine);
    QCOMPARE(settings.skinColor(), QColor("#a0b0c0"));
    QVERIFY(!settings.presets().isNull());
    QVERIFY(settings.presets().isEmpty());
    QCOMPARE(settings.currentPreset(), cyrillic);
    QCOMPARE(settings.pluginsData(), QByteArray("\0\x01\xff", 3));
    QCOMPARE(settings.hotkeysData(), QByteArray("<hotkeys/>"));
    QVERIFY(settings.effectEnabled(128));
    QVERIFY(!settings.effectEnabled(64));
    QCOMPARE(settings.slidersSensitivity(), 9);
    QVERIFY(settings.internetProxyAuthRequired());
}

void TestKcPlayerSettings::savesAboutASecondAfterTheLastChange()
{
    // Each change restarts the delay, so nothing is written while they come
    // every 100 ms: a write always comes a second (less a timer's 5 %
    // leeway) after the last change or later, however long the machine lets
    // this loop wait. The clock starts before each change.
    KcPlayerSettings settings;
    QElapsedTimer sinceLast;
    for (int i = 0; i < 10; ++i) {
        sinceLast.start();
        settings.setVolume(i);
        QTest::qWait(100);
        if (QFile::exists(settingsPath())) {
            QVERIFY2(sinceLast.elapsed() >= 950, qPrintable(QString::number(sinceLast.elapsed())));
            QVERIFY(QFile::remove(settingsPath()));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), 60000);
    QVERIFY2(sinceLast.elapsed() >= 950, qPrintable(QString::number(sinceLast.elapsed())));

    // One write: the timer stays stopped until the next change.
    const QDateTime written = QFileInfo(settingsPath()).lastModified();
    QTest::qWait(1200);
    QCOMPARE(QFileInfo(settingsPath()).lastModified(), written);
}

void TestKcPlayerSettings::silentWritesDoNotPostponeASave()
{
    KcPlayerSettings settings;
    QElapsedTimer clock;
    clock.start();
    settings.setVolume(17);
    qint64 savedAt = -1;
    while (clock.elapsed() < 60000 && savedAt < 0) {
        {
            const KcPlayerSettings::SilentChanges silently(&settings);
            settings.setCurrentTrackPosition(int(clock.elapsed()));
        }
        QTest::qWait(33);
        if (QFile::exists(settingsPath()))
            savedAt = clock.elapsed();
    }
    // Saved a second (less a timer's 5 % leeway) after the change although
    // the writes go on.
    QVERIFY2(savedAt >= 950, qPrintable(QString::number(savedAt)));
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 17);
}

void TestKcPlayerSettings::silentWritesAloneWaitUntilTheyStop()
{
    // Positions stored while music plays do not rewrite the file; the last
    // one is written when the store goes (or ten seconds after it).
    {
        KcPlayerSettings settings;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            {
                const KcPlayerSettings::SilentChanges silently(&settings);
                settings.setCurrentTrackPosition(int(clock.elapsed() / 100 * 100));
            }
            QTest::qWait(33);
            QVERIFY(!QFile::exists(settingsPath()));
        }
        const KcPlayerSettings::SilentChanges silently(&settings);
        settings.setCurrentTrackPosition(4242);
    }
    KcPlayerSettings reader;
    QCOMPARE(reader.currentTrackPosition(), 4242);
}

void TestKcPlayerSettings::unchangedValuesWriteNothing()
{
    KcPlayerSettings settings;
    const QRect geometry(540, 728, 260, 72);
    settings.setInformationWindowGeometry(geometry);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), 5000);
    const QDateTime written = QFileInfo(settingsPath()).lastModified();
    QSignalSpy changed(&settings, &KcPlayerSettings::settingsChanged);
    settings.setInformationWindowGeometry(geometry);
    QCOMPARE(changed.count(), 1);
    QTest::qWait(1200);
    QCOMPARE(QFileInfo(settingsPath()).lastModified(), written);
}

void TestKcPlayerSettings::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QByteArray good;
    {
        KcXmlSerializer source("KestrellaSettings");
        source.setGroup("Sound");
        source.setValue("Volume", 12);
        source.save(good, true);
    }
    QByteArray flipped = good;
    flipped[3] = char(flipped.at(3) ^ 1);
    QByteArray random(256, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("flipped byte") << flipped;
    QTest::newRow("truncated") << good.left(good.size() - 8);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random bytes") << random;
    QTest::newRow("plain xml") << QByteArray("<?xml version=\"1.0\"?>\n<KestrellaSettings/>\n");
    // A well-formed file of settings over 16 MB is not even read.
    QByteArray noise(17 << 20, '\0');
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QByteArray huge;
    {
        KcXmlSerializer source("KestrellaSettings");
        source.setGroup("Sound");
        source.setValue("Volume", 12);
        source.setValue("Noise", noise);
        source.save(huge, true);
    }
    QVERIFY(huge.size() > (16 << 20));
    QTest::newRow("over 16 MB") << huge;
}

void TestKcPlayerSettings::damagedFileIsSetAside()
{
    QFETCH(QByteArray, damaged);
    writeFile(settingsPath(), damaged);

    const QString logPath = QDir::homePath() + "/application.log";
    QFile::remove(logPath);
    QVERIFY(KcLogger::open("general", logPath));
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcLogger::captureQtMessages("general");
    auto settings = std::make_unique<KcPlayerSettings>();
    qInstallMessageHandler(previous);
    KcLogger::close("general");
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().contains(settingsPath()));
    const QList<QByteArray> logLines = readFile(logPath).trimmed().split('\n');
    QCOMPARE(logLines.size(), 1);
    QVERIFY(logLines.first().contains(settingsPath().toUtf8()));

    QCOMPARE(readFile(settingsPath() + ".damaged"), damaged);
    QVERIFY(QFile::exists(settingsPath() + ".damaged"));
    QCOMPARE(settings->volume(), 80);

    settings->setVolume(33);
    QVERIFY(settings->saveAll());
    settings.reset();
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 33);
    QCOMPARE(readFile(settingsPath() + ".damaged"), damaged);
}

void TestKcPlayerSettings::earlierDamagedCopiesAreKept()
{
    writeFile(settingsPath() + ".damaged", "first");
    writeFile(settingsPath() + ".damaged.1", "second");
    writeFile(settingsPath(), "third");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
    KcPlayerSettings settings;
    QCOMPARE(readFile(settingsPath() + ".damaged"), QByteArray("first"));
    QCOMPARE(readFile(settingsPath() + ".damaged.1"), QByteArray("second"));
    QCOMPARE(readFile(settingsPath() + ".damaged.2"), QByteArray("third"));
}

void TestKcPlayerSettings::unwritableFileIsRetried()
{
    QDir().mkpath(settingsPath());
    KcPlayerSettings settings;
    settings.setVolume(44);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write .*global.data"));
    QVERIFY(!settings.saveAll());

    QDir().rmdir(settingsPath());
    settings.setVolume(45);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), 3000);
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 45);
}

void TestKcPlayerSettings::fullDiskKeepsTheStoredSettings()
{
    const QString folder = QDir::homePath() + "/.Kestrella";
    QVERIFY(QDir().mkpath(folder));
    const QString refused = kctest::mountSmallFileSystem(folder);
    if (!refused.isEmpty())
        QSKIP(qPrintable("no small file system can be mounted here (" + refused + ")"));
    const auto unmount = qScopeGuard([&] { kctest::unmountSmallFileSystem(folder); });

    auto settings = std::make_unique<KcPlayerSettings>();
    settings->setVolume(44);
    QVERIFY(settings->saveAll());
    const QByteArray stored = readFile(settingsPath());
    QVERIFY(!stored.isEmpty());
    kctest::fillFileSystem(folder);

    const QString logPath = QDir::homePath() + "/application.log";
    QFile::remove(logPath);
    QVERIFY(KcLogger::open("general", logPath));
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcLogger::captureQtMessages("general");
    settings->setVolume(45);
    const bool saved = settings->saveAll();
    qInstallMessageHandler(previous);
    KcLogger::close("general");

    QVERIFY(!saved);
    QCOMPARE(readFile(settingsPath()), stored);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().contains(settingsPath()));
    const QList<QByteArray> logLines = readFile(logPath).trimmed().split('\n');
    QCOMPARE(logLines.size(), 1);
    QVERIFY(QDir(folder).entryList(QDir::Files).size() == 2); // no temporary file left behind

    settings.reset(); // its last save at exit fails as well
    QFile::remove(folder + "/filler");
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 44);
}

QTEST_GUILESS_MAIN(TestKcPlayerSettings)
#include "tst_kcplayersettings.moc"
