/*
 * Checks the player's settings store from outside: the tests change settings through its setters
 * or put a prepared file in the home folder, construct a store, then look at its signals, its
 * getters, the file on disk, the log and the notices told to the user. Two helpers go round the
 * store, enciphered to build a file from plain XML and documentOf to open a saved one, so the
 * stored form is checked as well as the values. The tests share one settings path, one notice
 * object and one list of collected warnings. So init wipes the folder before a test, and a test
 * that collects warnings clears the list first.
 */
#include "common/kcblowfish.h"
#include "core/kcfailurenotices.h"
#include "core/kcplayersettings.h"
#include "platform/log/kclogger.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/smallfilesystem.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

// The columns of a value the file holds: its group, key and claimed type,
// the text stored, what the player uses, and the getter that reads it.
void addStoredValueColumns()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("stored");
    // A QVariant lets rows that expect numbers, truth values, texts, colours, ids and rectangles
    // share one table.
    QTest::addColumn<QVariant>("used");
    // The row carries the getter itself, so one test body can read whatever key the row stores;
    // the lambda's int, bool or QColor becomes a QVariant through the return type.
    QTest::addColumn<std::function<QVariant(KcPlayerSettings &)>>("getter");
}

// Adds one row to the columns above, so the values must be streamed in the same order as the
// columns. The plain C strings are wrapped in QByteArray because Qt Test would store a const char
// pointer as a QString, which does not fit a QByteArray column.
void storedValueRow(const char *name, const char *group, const char *key, const char *type,
                    const QByteArray &stored, const QVariant &used,
                    const std::function<QVariant(KcPlayerSettings &)> &getter)
{
    QTest::newRow(name) << QByteArray(group) << QByteArray(key) << QByteArray(type) << stored << used
                        << getter;
}

// The path follows the home folder of the process, so the tests remove and rewrite the settings of
// whatever home folder they are started with.
QString settingsPath()
{
    return QDir::homePath() + "/.Kestrella/global.data";
}

// A missing file and an empty one both come back as an empty array. Where the difference matters,
// the tests ask QFile::exists as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder first, since init has removed it. The file is closed when the function
// returns, so a store constructed next sees all of the data. A failed QVERIFY here marks the test
// as failed but leaves only this function, not the calling test.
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
    // In ECB mode a block is deciphered by itself, with nothing carried over from the block
    // before, so the vector has no part in the result.
    const quint32 iv[2] = {0, 0};
    QByteArray plain(data.size(), '\0');
    KcBlowfish(QStringLiteral("5d0c7e93a1f84b26c3e9d07a4b18f652"), KcBlowfish::ECB, iv)
        .decrypt(data.constData(), plain.data(), uint(data.size()));
    // The last byte tells how many padding bytes end the data: 29 bytes padded to 32 end in the
    // value 3, and chopping 3 gives the 29 back. The cast to uchar keeps the count from turning
    // negative where char is signed, and the test for empty keeps back() from being called on an
    // array with no bytes.
    plain.chop(plain.isEmpty() ? 0 : uchar(plain.back()));
    return qUncompress(plain);
}

// The enciphered form of a plain settings document.
QByteArray enciphered(const QByteArray &plain)
{
    // Loads the text as plain and saves it with the flag set, which gives the form the store
    // reads. Text the serializer refuses yields an empty array, and a file written from that
    // counts as damaged, so a slip in a test's XML shows up as a warning the test does not expect.
    KcXmlSerializer document(QStringLiteral("KestrellaSettings"));
    if (!document.load(plain, false))
        return {};
    QByteArray out;
    document.save(out, true);
    return out;
}

// A Qt message handler is a plain function without a context of its own, so what it collects has
// to live outside the tests.
QStringList warnings;
// Keeps warnings and drops messages of other kinds. While it is installed it stands in place of Qt
// Test's own handler, so QTest::ignoreMessage does not see the messages that arrive; a test uses
// one or the other for a given message.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls init before each test,
// and again before each data row. A slot whose name ends in _data fills the table for the slot of
// the same name without the ending, so the two must be renamed together.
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
    // A value that cannot be read is named, reset, and told once; the rest
    // of the file is used and a copy of it kept.
    void unreadableValuesAreResetAndTold();
    // A number outside its range moves to the nearest limit, whereas the values of the next pair
    // of slots fall back to the key's default.
    void outOfRangeNumbersAreClamped_data();
    void outOfRangeNumbersAreClamped();
    // A value of the wrong kind or none of its choices reads the key's
    // default, with one log line naming the key; nothing is told.
    void wrongValuesArePutBack_data();
    void wrongValuesArePutBack();
    void validValuesAreKept_data();
    void validValuesAreKept();
    // Presets the equalizer cannot read are dropped, with one log line;
    // without one left, the built-in presets are used.
    void damagedPresetsAreDroppedAndLogged_data();
    void damagedPresetsAreDroppedAndLogged();
    void refusedValueIsToldAtTheFirstStartOnly();
    // A save that fails is logged and told once per spell, tried again
    // until it succeeds without a further change, and told again when it
    // fails after that.
    void failedSaveIsToldOnceAndRetried();
    // Needs a small file system mounted over the settings folder and is skipped where that is
    // refused.
    void fullDiskKeepsTheStoredSettings();
};

void TestKcPlayerSettings::init()
{
    // Tests leave set-aside copies, and sometimes a directory in the place of the settings file. A
    // leftover copy would shift the numbers that earlierDamagedCopiesAreKept expects, and a
    // leftover directory would make saves fail.
    QDir(QDir::homePath() + "/.Kestrella").removeRecursively();
    // A test that ended with a failed save leaves its failure told, and
    // notices still on their way.
    KcFailureNotices::instance()->resolved(KcFailureNotices::Kind::Settings);
    // Delivers what is still queued before the test connects its spy; a late notice would
    // otherwise be counted as one of the test's own.
    QCoreApplication::processEvents();
}

void TestKcPlayerSettings::announcesTheGroupPart()
{
    KcPlayerSettings settings;
    QSignalSpy spy(&settings, &KcPlayerSettings::settingsChanged);
    // One setter for each kind of part, with the part it must announce. The part need not match
    // the group in the file: the playback status is stored under AdvancedStartupAndShutdown yet
    // announces PlaylistPart.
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
        // Cleared for each setter, so the count of 1 below belongs to this setter alone and a
        // second signal would be noticed.
        spy.clear();
        setter();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), part);
    }

    spy.clear();
    {
        // The guard makes changes silent for as long as it lives. It ends with the inner block,
        // before the count is checked, so a signal merely put off until the guard's end would be
        // noticed too.
        const KcPlayerSettings::SilentChanges silently(&settings);
        settings.setCurrentTrackPosition(5000);
    }
    QCOMPARE(spy.size(), 0);
    // Silent concerns the signal only; the value itself is stored at once.
    QCOMPARE(settings.currentTrackPosition(), 5000);
}

void TestKcPlayerSettings::batchesAnnounceOnce()
{
    KcPlayerSettings settings;
    QSignalSpy spy(&settings, &KcPlayerSettings::settingsChanged);

    // A commit without a begin before it announces nothing.
    settings.commitChanges();
    QCOMPARE(spy.size(), 0);

    settings.beginChanges();
    settings.setVolume(1);
    settings.setRepeat(true);
    QCOMPARE(spy.size(), 0);
    settings.commitChanges();
    QCOMPARE(spy.size(), 1);
    // Written as a number, this pins the bits of SoundPart and PlaylistPart themselves; a
    // renumbering of the parts would pass a check by names but fails here. Taking the signal out
    // also empties the spy for the next step.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0x9);

    // Batches nest. The inner commit closes only the inner batch, so the repeat change after it
    // still belongs to the outer one, and the outer commit sends a single signal with the three
    // parts joined.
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

    // A batch with no change in it still announces, with no part set, unlike the commit without a
    // begin above. Whoever listens must cope with 0.
    settings.beginChanges();
    settings.commitChanges();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
}

void TestKcPlayerSettings::defaults()
{
    // The folder was removed by init, so the store finds no file and its getters answer with their
    // defaults.
    KcPlayerSettings settings;
    QCOMPARE(settings.internetProxyPort(), 80);
    // Null, not merely empty: it means that nothing was ever stored. An empty text that was stored
    // is a different answer, as everyTypeSurvivesARestart checks.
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

    // Effects are kept apart by number, each under a key of its own: storing 7 for effect 16
    // writes EffectValue_16 and leaves effects 32 and 3 at 0.
    settings.setEffectValue(16, 7);
    QCOMPARE(settings.effectValue(32), 0);
    QCOMPARE(settings.effectValue(16), 7);
    QCOMPARE(settings.effectValue(3), 0);

    // A group read but never written is still saved.
    settings.styleEnabled();
    QVERIFY(settings.saveAll());
    const QByteArray document = documentOf(readFile(settingsPath()));
    // An empty element may be written with or without the space; both mean the same in XML, so the
    // check does not depend on the writer's habit.
    QVERIFY(document.contains("<Skin />") || document.contains("<Skin/>"));
    QVERIFY(document.contains("<EffectValue_16 type=\"int\">7</EffectValue_16>"));
}

void TestKcPlayerSettings::everyTypeSurvivesARestart()
{
    // Letters outside Latin, quotation marks and a number sign show that texts pass through the
    // file as UTF-8 without loss.
    const QString cyrillic = QString::fromUtf8("Пресет «Рок» №1");
    const QUuid engine = QUuid::createUuid();
    {
        // No saveAll is called and the delay of a second has not run out, so it is the end of this
        // block, where the store is destroyed, that has to write the file.
        auto settings = std::make_unique<KcPlayerSettings>();
        settings->setLaunchOnStartup(true);
        settings->setEqualizerGeometry(QRect(10, 20, 300, 400));
        settings->setInternetProxyPassword(cyrillic);
        settings->setInternetProxyPort(3128);
        settings->setSoundEngine(engine);
        settings->setSkinColor(QColor("#a0b0c0"));
        settings->setPresets(cyrillic + ",1,2,3");
        // Replaces the presets just set by a text that is empty but not null. The last value must
        // win, and the restarted store must still tell it from presets never stored.
        settings->setPresets(QString(""));
        settings->setCurrentPreset(cyrillic);
        // The length is given because the first byte is zero and would end a C string. Together
        // with 0xff it makes data that could not be stored as plain text.
        settings->setPluginsData(QByteArray("\0\x01\xff", 3));
        settings->setHotkeysData("<hotkeys/>");
        settings->setEffectEnabled(128, true);
        settings->setSlidersSensitivity(9);
        settings->setInternetProxyAuthRequired(true);
    }
    const QByteArray file = readFile(settingsPath());
    QVERIFY(!file.isEmpty());
    // Blowfish works on blocks of 8 bytes, so an enciphered file is a whole number of them.
    QCOMPARE(file.size() % 8, 0);
    QVERIFY(!file.contains("<?xml"));
    const QByteArray document = documentOf(file);
    QVERIFY(document.startsWith("<?xml version=\"1.0\"?>\n<KestrellaSettings>\n"));
    // Key names belong to the file format, and two are spelt InternetProxyAuthRequied and
    // SlidersSansability although the setters are spelt otherwise. If the store changed the
    // spelling, values in files already written would no longer be found.
    QVERIFY(document.contains("<InternetProxyAuthRequied type=\"bool\">true</InternetProxyAuthRequied>"));
    QVERIFY(document.contains("<SlidersSansability type=\"int\">9</SlidersSansability>"));
    // The engine's id is stored as its text form under the type QString, not as a type of its own.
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
    // Effect 64 was never set; enabling 128 must not show up under another number.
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
    // The changes come at about 0, 100 and so on up to 900 ms. If the delay ran from the first
    // change, the file would appear near 1000 ms, when sinceLast shows only about 100, and the
    // check for 950 would fail.
    for (int i = 0; i < 10; ++i) {
        sinceLast.start();
        settings.setVolume(i);
        QTest::qWait(100);
        // On a slow machine a wait of 100 ms can last over a second, and then a write inside the
        // loop is right. The file is removed so that the next write can be noticed as well.
        if (QFile::exists(settingsPath())) {
            QVERIFY2(sinceLast.elapsed() >= 950, qPrintable(QString::number(sinceLast.elapsed())));
            QVERIFY(QFile::remove(settingsPath()));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), kctest::waitMs(60000));
    QVERIFY2(sinceLast.elapsed() >= 950, qPrintable(QString::number(sinceLast.elapsed())));

    // One write: the timer stays stopped until the next change.
    const QDateTime written = QFileInfo(settingsPath()).lastModified();
    // Longer than the delay of a second, so a timer that kept running would have written the file
    // again and moved its time.
    QTest::qWait(1200);
    QCOMPARE(QFileInfo(settingsPath()).lastModified(), written);
}

void TestKcPlayerSettings::silentWritesDoNotPostponeASave()
{
    KcPlayerSettings settings;
    QElapsedTimer clock;
    clock.start();
    settings.setVolume(17);
    // Stays at -1 until the file is seen. If silent writes restarted the delay, the file would not
    // appear during the loop, and the check after it would fail and print -1.
    qint64 savedAt = -1;
    while (clock.elapsed() < kctest::waitMs(60000) && savedAt < 0) {
        {
            // The guard covers just this one write, so the volume change above remains an ordinary
            // one with its own delay.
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
    // Reads the file through a second store while the first still lives, so the 17 must come from
    // disk.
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
        // Two seconds are twice the delay of an ordinary change, so a silent write that started
        // that delay would produce a file within the loop.
        while (clock.elapsed() < 2000) {
            {
                const KcPlayerSettings::SilentChanges silently(&settings);
                // Whole division rounds down to 100 ms: 1234 / 100 * 100 gives 1200. At one write
                // every 33 ms, about three in a row store the same position, so both changed and
                // repeated values are covered.
                settings.setCurrentTrackPosition(int(clock.elapsed() / 100 * 100));
            }
            QTest::qWait(33);
            QVERIFY(!QFile::exists(settingsPath()));
        }
        // Declared after the store, so it is destroyed before it; the guard holds a pointer to the
        // store and must not outlive it. The store then goes with a silent change unsaved, which
        // it has to write.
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
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), kctest::waitMs(5000));
    const QDateTime written = QFileInfo(settingsPath()).lastModified();
    // Connected after the first setting, so it counts only the repeated one. Storing an equal
    // value still announces, but must not touch the file.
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
    // Changes a single bit in the first block. A cipher block can only be deciphered as a whole,
    // so all 8 plain bytes of it, where the compressed data begins, come out wrong.
    flipped[3] = char(flipped.at(3) ^ 1);
    QByteArray random(256, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. 256 bytes are
    // filled as 64 numbers of 4 bytes, and 256 is also a multiple of 8, so the length alone does
    // not give the file away.
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("flipped byte") << flipped;
    // Cuts off exactly one block. The length stays a multiple of 8, so the damage shows only in
    // what the file contains.
    QTest::newRow("truncated") << good.left(good.size() - 8);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random bytes") << random;
    // The right root element, but not enciphered: the store does not take a plain document in
    // place of its own form.
    QTest::newRow("plain xml") << QByteArray("<?xml version=\"1.0\"?>\n<KestrellaSettings/>\n");
    QTest::newRow("another root element")
        << enciphered("<TormalinSkin><Sound><Volume type=\"int\">12</Volume></Sound></TormalinSkin>");
    // A well-formed file of settings over 16 MB is not even read.
    QByteArray noise(17 << 20, '\0');
    // Random bytes hardly compress, so 17 MB of them keep the file above 16 MB. The zeros the
    // array starts with would shrink to almost nothing.
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QByteArray huge;
    {
        KcXmlSerializer source("KestrellaSettings");
        source.setGroup("Sound");
        source.setValue("Volume", 12);
        source.setValue("Noise", noise);
        source.save(huge, true);
    }
    // Makes sure the row tests what it says, since the size on disk depends on how well the data
    // compressed.
    QVERIFY(huge.size() > (16 << 20));
    QTest::newRow("over 16 MB") << huge;
}

void TestKcPlayerSettings::damagedFileIsSetAside()
{
    QFETCH(QByteArray, damaged);
    writeFile(settingsPath(), damaged);

    const QString logPath = QDir::homePath() + "/application.log";
    // The log is removed first so that the count of its lines further down covers this run alone.
    QFile::remove(logPath);
    QVERIFY(KcLogger::open("general", logPath));
    warnings.clear();
    // The collector goes in before the logger takes over Qt's messages, because the checks below
    // want the same warning in both places, once in the list and once in the log. Restoring the
    // previous handler afterwards ends both.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcLogger::captureQtMessages("general");
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    // Held by pointer so that the test can destroy it before another store reads the file.
    auto settings = std::make_unique<KcPlayerSettings>();
    qInstallMessageHandler(previous);
    KcLogger::close("general");
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().contains(settingsPath()));
    QVERIFY(warnings.first().contains(settingsPath() + ".damaged"));
    // The notice arrives through the event loop, so the test waits for it instead of counting at
    // once. Its second argument is the text shown to the user.
    QTRY_COMPARE(told.size(), 1);
    QVERIFY(told.first().at(1).toString().contains("default settings"));
    const QList<QByteArray> logLines = readFile(logPath).trimmed().split('\n');
    QCOMPARE(logLines.size(), 1);
    QVERIFY(logLines.first().contains(settingsPath().toUtf8()));

    QCOMPARE(readFile(settingsPath() + ".damaged"), damaged);
    // Needed for the empty row, where the comparison above would hold for a missing copy as well.
    QVERIFY(QFile::exists(settingsPath() + ".damaged"));
    // The undamaged data holds a volume of 12, so 80 shows that nothing was taken from the damaged
    // file.
    QCOMPARE(settings->volume(), 80);

    settings->setVolume(33);
    QVERIFY(settings->saveAll());
    settings.reset();
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 33);
    // Neither the save nor the second start may touch the copy set aside.
    QCOMPARE(readFile(settingsPath() + ".damaged"), damaged);
}

void TestKcPlayerSettings::earlierDamagedCopiesAreKept()
{
    writeFile(settingsPath() + ".damaged", "first");
    writeFile(settingsPath() + ".damaged.1", "second");
    writeFile(settingsPath(), "third");
    // Has to be announced before the store is constructed, as the warning comes from there. Qt
    // Test also fails the test if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
    KcPlayerSettings settings;
    QCOMPARE(readFile(settingsPath() + ".damaged"), QByteArray("first"));
    QCOMPARE(readFile(settingsPath() + ".damaged.1"), QByteArray("second"));
    // The first free name is taken: with .damaged and .damaged.1 in place, the third copy becomes
    // .damaged.2 and the two older ones stay as they were.
    QCOMPARE(readFile(settingsPath() + ".damaged.2"), QByteArray("third"));
}

void TestKcPlayerSettings::unreadableValuesAreResetAndTold()
{
    // HotkeysData fails by its content and PluginsData by its claimed type, while Volume and
    // HotkeysEnabled are good and must come through.
    const QByteArray file =
        enciphered("<KestrellaSettings>"
                   "<Sound><Volume type=\"int\">12</Volume></Sound>"
                   "<Hotkeys><HotkeysData type=\"QByteArray\">garbage!!</HotkeysData>"
                   "<HotkeysEnabled type=\"bool\">false</HotkeysEnabled></Hotkeys>"
                   "<Plugins><PluginsData type=\"Junk\">AAAAfwAAAAAFSnVuawA=</PluginsData>"
                   "</Plugins></KestrellaSettings>");
    writeFile(settingsPath(), file);

    warnings.clear();
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcPlayerSettings settings;
    qInstallMessageHandler(previous);

    // One line, naming both values and the copy; none of Qt's own.
    QVERIFY2(warnings.size() == 1, qPrintable(warnings.join('\n')));
    // The two values stand in one line, in the order of the file, so a file with several bad
    // values does not fill the log.
    QVERIFY(warnings.first().contains("Hotkeys/HotkeysData, Plugins/PluginsData"));
    QVERIFY(warnings.first().contains(settingsPath() + ".damaged"));
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(readFile(settingsPath() + ".damaged"), file);

    QVERIFY(settings.hotkeysData().isNull());
    QVERIFY(settings.pluginsData().isNull());
    // 12 and false both differ from the defaults, 80 and true, so these two checks prove that the
    // good values were read from the file.
    QCOMPARE(settings.volume(), 12);
    QVERIFY(!settings.hotkeysEnabled());

    // A failed save after the reset is told too.
    QVERIFY(QFile::remove(settingsPath()));
    // A directory with the file's name keeps the store from putting a file there, which makes the
    // save fail whatever rights the test runs with.
    QVERIFY(QDir().mkpath(settingsPath()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be saved"));
    QVERIFY(!settings.saveAll());
    QTRY_COMPARE(told.size(), 2);
    // Takes the directory away before the store is destroyed, so that its last save finds the way
    // free.
    QVERIFY(QDir().rmdir(settingsPath()));
}

void TestKcPlayerSettings::outOfRangeNumbersAreClamped_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("used");
    QTest::addColumn<std::function<int(KcPlayerSettings &)>>("getter");

    // Naming std::function lets the compiler derive the exact type of the getter column, a
    // function from the settings to int. A bare lambda has a type of its own and would not fit the
    // column.
    QTest::newRow("negative track information time")
        << QByteArray("AdvancedInterface") << QByteArray("ShowTrackInfoTime") << QByteArray("-1") << 0
        << std::function([](KcPlayerSettings &s) { return s.showTrackInfoTime(); });
    QTest::newRow("volume over 100") << QByteArray("Sound") << QByteArray("Volume") << QByteArray("150")
                                     << 100 << std::function([](KcPlayerSettings &s) { return s.volume(); });
    QTest::newRow("balance beyond full left")
        << QByteArray("Sound") << QByteArray("Balance") << QByteArray("-300") << -100
        << std::function([](KcPlayerSettings &s) { return s.balance(); });
    // Goes to 1, the nearest valid port, and not to the default 80, which is how clamping differs
    // from putting a value back.
    QTest::newRow("proxy port 0") << QByteArray("Internet") << QByteArray("InternetProxyPort")
                                  << QByteArray("0") << 1
                                  << std::function([](KcPlayerSettings &s) { return s.internetProxyPort(); });
    // Too large for an int, yet it is still a number and clamps to 100. PlaylistState with the
    // same digits, in wrongValuesArePutBack_data, goes to its default instead.
    QTest::newRow("effect strength beyond int")
        << QByteArray("SoundEffects") << QByteArray("EffectValue_4") << QByteArray("99999999999") << 100
        << std::function([](KcPlayerSettings &s) { return s.effectValue(4); });
    QTest::newRow("negative position")
        << QByteArray("Playlist") << QByteArray("CurrentTrackPosition") << QByteArray("-5000") << 0
        << std::function([](KcPlayerSettings &s) { return s.currentTrackPosition(); });
    // The counterpart of the rows above: a value within its range has to pass without a warning.
    QTest::newRow("in range") << QByteArray("Sound") << QByteArray("Volume") << QByteArray("55") << 55
                              << std::function([](KcPlayerSettings &s) { return s.volume(); });
}

void TestKcPlayerSettings::outOfRangeNumbersAreClamped()
{
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, stored);
    QFETCH(int, used);
    QFETCH(std::function<int(KcPlayerSettings &)>, getter);
    // Builds a document with a single value, for example Volume with 150 in the group Sound, typed
    // int.
    writeFile(settingsPath(), enciphered("<KestrellaSettings><" + group + "><" + key + " type=\"int\">" +
                                         stored + "</" + key + "></" + group + "></KestrellaSettings>"));

    warnings.clear();
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcPlayerSettings settings;
    // Called while warnings are still collected, so a line counts whether it comes from loading
    // the file or from reading the value.
    const int read = getter(settings);
    qInstallMessageHandler(previous);
    QCOMPARE(read, used);

    bool number = false;
    // Works out whether this row should warn: 150 against 100 differs and expects one line, 55
    // against 55 expects none. The 64-bit conversion is needed for 99999999999, and the call
    // stands left of the && so that number is set before it is read.
    const bool clamped = stored.toLongLong(&number) != used && number;
    QCOMPARE(warnings.size(), clamped ? 1 : 0);
    if (clamped) {
        QVERIFY(warnings.first().contains(group + "/" + key));
        // The space and the comma around the number make sure the whole stored value is named and
        // not just part of a longer one.
        QVERIFY(warnings.first().contains(" " + stored + ","));
        QVERIFY(warnings.first().endsWith(QStringLiteral("; %1 is used").arg(used)));
    }
    // Clamped values are no reset: nothing is set aside or told.
    QVERIFY(!QFile::exists(settingsPath() + ".damaged"));
    // Lets a queued notice arrive first; without this the count of 0 would hold even if one had
    // been sent.
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 0);
}

// The expected value in each row is the default of its key, so the rows have to follow when a
// default changes. The test body also demands exactly one warning, which is what tells a refused
// value from one that happens to equal the default.
void TestKcPlayerSettings::wrongValuesArePutBack_data()
{
    addStoredValueColumns();
    storedValueRow("start-up mode 77", "Windows", "StartupMode", "int", "77", 3,
                   [](KcPlayerSettings &s) { return s.startupMode(); });
    // The text is turned into a number and then refused because 77 is no start-up mode; the text 2
    // is accepted in validValuesAreKept_data.
    storedValueRow("start-up mode as text", "Windows", "StartupMode", "QString", "77", 3,
                   [](KcPlayerSettings &s) { return s.startupMode(); });
    storedValueRow("addition action 42", "AdvancedPlaylist", "TrackAdditionAction", "int", "42", 1,
                   [](KcPlayerSettings &s) { return s.trackAdditionAction(); });
    storedValueRow("creeping line direction 9", "AdvancedInterface", "CreeplineDirection", "int", "9", 2,
                   [](KcPlayerSettings &s) { return s.creeplineDirection(); });
    storedValueRow("start-up volume abc", "AdvancedStartupAndShutdown", "StartupVolume", "int", "abc", 80,
                   [](KcPlayerSettings &s) { return s.startupVolume(); });
    storedValueRow("balance left", "Sound", "Balance", "int", "left", 0,
                   [](KcPlayerSettings &s) { return s.balance(); });
    // Beyond the range of an int. This key has no nearest limit to fall on, so it reads its
    // default 0.
    storedValueRow("number beyond int", "Windows", "PlaylistState", "int", "99999999999", 0,
                   [](KcPlayerSettings &s) { return s.playlistState(); });
    storedValueRow("truth value maybe", "Hotkeys", "HotkeysEnabled", "bool", "maybe", true,
                   [](KcPlayerSettings &s) { return s.hotkeysEnabled(); });
    storedValueRow("skin colour notacolor", "Skin", "SkinColor", "QColor", "notacolor", QColor(),
                   [](KcPlayerSettings &s) { return s.skinColor(); });
    // A colour is stored as a truth value, a comma and the colour, as in true,#336699. Here the
    // first half is right and the second is not, and the whole value is refused.
    storedValueRow("skin colour true,notacolor", "Skin", "SkinColor", "QColor", "true,notacolor", QColor(),
                   [](KcPlayerSettings &s) { return s.skinColor(); });
    storedValueRow("engine id no id", "Sound", "Engine", "QString", "engine-7", QUuid(),
                   [](KcPlayerSettings &s) { return s.soundEngine(); });
    // 1 << 20 is 1048576 characters. The test body also limits the log line to under 300
    // characters, so the value must not be printed in full.
    storedValueRow("user agent of 1 MB", "Internet", "InternetUserAgent", "QString", QByteArray(1 << 20, 'a'),
                   QString(), [](KcPlayerSettings &s) { return s.internetUserAgent(); });

    // Read by the type the player reads, whatever type the file claims.
    storedValueRow("truth value 7", "Hotkeys", "HotkeysEnabled", "int", "7", true,
                   [](KcPlayerSettings &s) { return s.hotkeysEnabled(); });
    // The default here is false, so taking 1 for true would change the result. In the row above, 7
    // and the default both come out as true, and only the warning shows that the value was
    // refused.
    storedValueRow("truth value 1 for mute", "Sound", "Mute", "int", "1", false,
                   [](KcPlayerSettings &s) { return s.mute(); });
    storedValueRow("truth value as text", "Playlist", "Repeat", "QString", "true", false,
                   [](KcPlayerSettings &s) { return s.repeat(); });
    storedValueRow("effect switch 2", "SoundEffects", "EffectEnabled_8", "int", "2", false,
                   [](KcPlayerSettings &s) { return s.effectEnabled(8); });
    // An ordinary conversion would make 1 of true, a valid looking volume; the default 80 shows
    // that truth values are not taken for numbers.
    storedValueRow("start-up volume true", "AdvancedStartupAndShutdown", "StartupVolume", "bool", "true", 80,
                   [](KcPlayerSettings &s) { return s.startupVolume(); });
    storedValueRow("direction false", "AdvancedInterface", "CreeplineDirection", "bool", "false", 2,
                   [](KcPlayerSettings &s) { return s.creeplineDirection(); });
    storedValueRow("skin colour as text", "Skin", "SkinColor", "QString", "notacolor", QColor(),
                   [](KcPlayerSettings &s) { return s.skinColor(); });
    // A number converts easily to the text 5, which would then be taken for the name of a skin.
    storedValueRow("skin name as a number", "Skin", "CurrentSkinName", "int", "5", QStringLiteral("Default"),
                   [](KcPlayerSettings &s) { return s.currentSkinName(); });
    storedValueRow("geometry as a number", "Windows", "PlayerGeometry", "int", "5", QRect(),
                   [](KcPlayerSettings &s) { return s.playerGeometry(); });

    // Numbers that mean nothing to the player.
    storedValueRow("unite sides 99", "Windows", "PlaylistUniteSides", "int", "99", 0,
                   [](KcPlayerSettings &s) { return s.playlistUniteSides(); });
    storedValueRow("output device 5000", "Sound", "OutputDriver", "int", "5000", -1,
                   [](KcPlayerSettings &s) { return s.outputDriver(); });
    // -1 is a valid answer, meaning no current track, so a mere test for negative numbers would
    // not do: -1 is kept and -7 is put back.
    storedValueRow("current track -7", "Playlist", "CurrentTrack", "int", "-7", -1,
                   [](KcPlayerSettings &s) { return s.currentTrack(); });
    storedValueRow("active playlist -2", "Playlist", "ActivePlaylist", "int", "-2", -1,
                   [](KcPlayerSettings &s) { return s.activePlaylist(); });
    // Status 4 is accepted in validValuesAreKept_data, while 9 is none of the choices.
    storedValueRow("playback state 9", "AdvancedStartupAndShutdown", "PlaybackStatus", "int", "9", 1,
                   [](KcPlayerSettings &s) { return s.playbackStatus(); });

    // Texts longer than the interface shows.
    const QByteArray megabyte(1 << 20, 'x');
    storedValueRow("first line template of 1 MB", "AdvancedPlaylist", "PlaylistItemFirstLineTemplate",
                   "QString", megabyte, QStringLiteral("{TL} - {AT}"),
                   [](KcPlayerSettings &s) { return s.playlistItemFirstLineTemplate(); });
    storedValueRow("creeping line template of 1 MB", "AdvancedInterface", "CreeplineStandardTrackTemplate",
                   "QString", megabyte, QStringLiteral(".:: {LH} :: {AT} - {TL} :: {SR} :: {BT} ::."),
                   [](KcPlayerSettings &s) { return s.creeplineStandardTrackTemplate(); });
    storedValueRow("skin name of 1 MB", "Skin", "CurrentSkinName", "QString", megabyte,
                   QStringLiteral("Default"), [](KcPlayerSettings &s) { return s.currentSkinName(); });
    storedValueRow("preset name of 1 MB", "Equalizer", "CurrentPreset", "QString", megabyte,
                   QStringLiteral("Custom"), [](KcPlayerSettings &s) { return s.currentPreset(); });
    storedValueRow("proxy server of 1 MB", "Internet", "InternetProxyServer", "QString", megabyte, QString(),
                   [](KcPlayerSettings &s) { return s.internetProxyServer(); });
    storedValueRow("proxy password of 1 MB", "Internet", "InternetProxyPassword", "QString", megabyte,
                   QString(), [](KcPlayerSettings &s) { return s.internetProxyPassword(); });
    // Falls back to en, as a language code has a default that is not empty.
    storedValueRow("language code of 1 MB", "Language", "LanguageCode", "QString", megabyte,
                   QStringLiteral("en"), [](KcPlayerSettings &s) { return s.languageCode(); });
}

void TestKcPlayerSettings::validValuesAreKept_data()
{
    addStoredValueColumns();
    // Directions 3 and 4 both differ from the default 2, so reading them back proves that the
    // stored value was used.
    storedValueRow("creeping line down", "AdvancedInterface", "CreeplineDirection", "int", "3", 3,
                   [](KcPlayerSettings &s) { return s.creeplineDirection(); });
    storedValueRow("creeping line up", "AdvancedInterface", "CreeplineDirection", "int", "4", 4,
                   [](KcPlayerSettings &s) { return s.creeplineDirection(); });
    // 12 is the bits 4 and 8 together: sides can be combined, so the check of this key must accept
    // sums and not only single sides.
    storedValueRow("united left and below", "Windows", "EqualizerUniteSides", "int", "12", 12,
                   [](KcPlayerSettings &s) { return s.equalizerUniteSides(); });
    // The stored value equals the default, so the result alone proves nothing; the missing warning
    // shows that -1 was accepted.
    storedValueRow("default output device", "Sound", "OutputDriver", "int", "-1", -1,
                   [](KcPlayerSettings &s) { return s.outputDriver(); });
    storedValueRow("no current track", "Playlist", "CurrentTrack", "int", "-1", -1,
                   [](KcPlayerSettings &s) { return s.currentTrack(); });
    storedValueRow("stalled", "AdvancedStartupAndShutdown", "PlaybackStatus", "int", "4", 4,
                   [](KcPlayerSettings &s) { return s.playbackStatus(); });
    storedValueRow("start-up mode as text", "Windows", "StartupMode", "QString", "2", 2,
                   [](KcPlayerSettings &s) { return s.startupMode(); });
    // The capital letter is accepted, so truth values are compared without regard to case.
    storedValueRow("truth value False", "Playlist", "Shuffle", "bool", "False", false,
                   [](KcPlayerSettings &s) { return s.shuffle(); });
    // 1024 characters still pass while a megabyte is refused. A lower limit would fail here.
    storedValueRow("template of 1024 characters", "AdvancedPlaylist", "PlaylistItemSecondLineTemplate",
                   "QString", QByteArray(1024, 'y'), QString(1024, 'y'),
                   [](KcPlayerSettings &s) { return s.playlistItemSecondLineTemplate(); });
    // An empty text is a valid stored value and must not be taken for a damaged list of presets.
    storedValueRow("no presets", "Equalizer", "Presets", "QString", "", QStringLiteral(""),
                   [](KcPlayerSettings &s) { return s.presets(); });
    storedValueRow("skin colour", "Skin", "SkinColor", "QColor", "true,#336699", QColor(0x33, 0x66, 0x99),
                   [](KcPlayerSettings &s) { return s.skinColor(); });
}

// Every value the player takes is read as stored, without a log line.
void TestKcPlayerSettings::validValuesAreKept()
{
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, stored);
    QFETCH(QVariant, used);
    QFETCH(std::function<QVariant(KcPlayerSettings &)>, getter);
    writeFile(settingsPath(),
              enciphered("<KestrellaSettings><" + group + "><" + key + " type=\"" + type + "\">" + stored +
                         "</" + key + "></" + group + "></KestrellaSettings>"));

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcPlayerSettings settings;
    // Read before the handler is restored, so that a warning given by the getter would be
    // collected as well.
    const QVariant read = getter(settings);
    qInstallMessageHandler(previous);
    QCOMPARE(read, used);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void TestKcPlayerSettings::damagedPresetsAreDroppedAndLogged_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("logged");

    // A preset is its name followed by its values, separated by commas; several presets are joined
    // by a vertical bar.
    const QByteArray flat = "Flat,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    // Null: the equalizer loads its built-in presets.
    QTest::newRow("garbage") << QByteArray("garbage") << QString()
                             << QStringLiteral("built-in presets are used");
    QTest::newRow("values that are no numbers") << QByteArray("Flat,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r")
                                                << QString() << QStringLiteral("built-in presets are used");
    // flat.mid(4) drops the name Flat and leaves the values with their leading comma, so only the
    // length of the name is wrong in this row.
    QTest::newRow("a name of 1 MB") << QByteArray(1 << 20, 'n') + flat.mid(4) << QString()
                                    << QStringLiteral("built-in presets are used");
    const QByteArray mine = "Mine" + flat.mid(4);
    // The x has a name but no values and is dropped. The two good presets stay in their order,
    // joined again by a single bar, and the log counts 1 of 3.
    QTest::newRow("one damaged of three")
        << "x|" + flat + "|" + mine << QString::fromLatin1(flat + "|" + mine)
        << QStringLiteral("1 damaged equalizer presets of 3");
}

void TestKcPlayerSettings::damagedPresetsAreDroppedAndLogged()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, used);
    QFETCH(QString, logged);
    writeFile(settingsPath(), enciphered("<KestrellaSettings><Equalizer><Presets type=\"QString\">" + stored +
                                         "</Presets></Equalizer></KestrellaSettings>"));

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcPlayerSettings settings;
    const QString read = settings.presets();
    qInstallMessageHandler(previous);
    QCOMPARE(read, used);
    // Compared on its own because Qt holds a null and an empty QString to be equal, and here only
    // null makes the equalizer load its built-in presets.
    QCOMPARE(read.isNull(), used.isNull());
    QVERIFY2(warnings.size() == 1, qPrintable(warnings.join('\n')));
    QVERIFY(warnings.first().contains("\"Equalizer/Presets\""));
    QVERIFY(warnings.first().contains(logged));
    // The megabyte name must not find its way into the log.
    QVERIFY(warnings.first().size() < 300);
}

// A value a reader refused is told once; the next start finds what the
// reader used in its place.
void TestKcPlayerSettings::refusedValueIsToldAtTheFirstStartOnly()
{
    {
        KcPlayerSettings settings;
        settings.setHotkeysData("refused document");
        settings.setPluginsData("records, then damage");
    }
    // Kept from before the first start, to be compared with the copy that start sets aside.
    const QByteArray file = readFile(settingsPath());
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    // Each call allows for one message, so the two of them cover the first start; the second is
    // expected to report nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"Hotkeys/HotkeysData\" cannot be used"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"Plugins/PluginsData\" cannot be used"));
    // In the first round both values are refused: the hot keys are left with nothing, the plug-ins
    // with the replacement passed in. In the second the hot keys read null and the plug-ins read
    // records, so neither condition holds and the count of notices stays at 2.
    for (int start = 0; start < 2; ++start) {
        KcPlayerSettings settings;
        // What the hot keys and the plug-in manager do at every start.
        if (!settings.hotkeysData().isEmpty())
            settings.reportUnreadable(QStringLiteral("Hotkeys/HotkeysData"), QStringLiteral("refused"));
        if (!settings.pluginsData().isNull() && settings.pluginsData() != "records")
            settings.reportUnreadable(QStringLiteral("Plugins/PluginsData"), QStringLiteral("damaged"),
                                      QByteArray("records"));
        QTRY_COMPARE(told.size(), 2);
        QVERIFY(settings.hotkeysData().isNull());
        QCOMPARE(settings.pluginsData(), QByteArray("records"));
    }
    // The copy equals the file from before either report, so it was made before the first value
    // was replaced, and the second report added no copy of its own.
    QCOMPARE(readFile(settingsPath() + ".damaged"), file);
    QVERIFY(!QFile::exists(settingsPath() + ".damaged.1"));
}

void TestKcPlayerSettings::wrongValuesArePutBack()
{
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, stored);
    QFETCH(QVariant, used);
    QFETCH(std::function<QVariant(KcPlayerSettings &)>, getter);
    writeFile(settingsPath(),
              enciphered("<KestrellaSettings><" + group + "><" + key + " type=\"" + type + "\">" + stored +
                         "</" + key + "></" + group + "></KestrellaSettings>"));

    warnings.clear();
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcPlayerSettings settings;
    const QVariant read = getter(settings);
    qInstallMessageHandler(previous);
    // Compares by value within the QVariant, so an invalid colour, a null id and an empty
    // rectangle are matched like the numbers.
    QCOMPARE(read, used);
    QVERIFY2(warnings.size() == 1, qPrintable(warnings.join('\n')));
    QVERIFY(warnings.first().contains("\"" + group + "/" + key + "\""));
    QVERIFY(warnings.first().endsWith("its default is used"));
    QVERIFY(warnings.first().size() < 300);
    // Unlike the values in unreadableValuesAreResetAndTold, these are put back without a copy of
    // the file and without a notice.
    QVERIFY(!QFile::exists(settingsPath() + ".damaged"));
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 0);

    // Put back for good: the next save stores no trace of it.
    settings.setVolume(settings.volume() == 40 ? 41 : 40);
    // The volume has just been moved to a number it did not have, so there is a real change to
    // write; the store does not rewrite the file for values that stay the same.
    QVERIFY(settings.saveAll());
    // The space after the key is part of the search, as an element goes on with its type. Without
    // it, CurrentTrack would also be found in CurrentTrackPosition.
    QVERIFY(!documentOf(readFile(settingsPath())).contains("<" + key + " "));
}

void TestKcPlayerSettings::failedSaveIsToldOnceAndRetried()
{
    // A directory in the place of the file makes the saves fail until it is removed further down.
    QDir().mkpath(settingsPath());
    KcPlayerSettings settings;
    // Connected, and the warnings cleared, only after the store is constructed, so that the counts
    // cover the failed saves and not the start.
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    settings.setVolume(44);
    QVERIFY(!settings.saveAll());
    settings.setVolume(45);
    // Tried again at the change and after it, unasked.
    QTest::qWait(kctest::waitMs(4500));
    QVERIFY(!settings.saveAll());
    // A reset meanwhile is logged; the notice of the failed saves stands.
    settings.setHotkeysData("refused");
    settings.reportUnreadable(QStringLiteral("Hotkeys/HotkeysData"), QStringLiteral("refused"));
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    // The first line is from the first failed save and the second from the reset. The repeated
    // failures between them, asked for or not, add none.
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.first().contains(settingsPath()));
    QVERIFY(warnings.first().contains("directory"));
    QVERIFY(warnings.last().contains("Hotkeys/HotkeysData"));
    QCOMPARE(told.size(), 1);
    // The notice is the log line without what stands before its first colon and space: section
    // with start 1 makes "b: c" of "a: b: c".
    QCOMPARE(told.first().at(1).toString(), warnings.first().section(": ", 1));

    // Room again: the changes reach the disk with no further change, and
    // the notice that they could not be saved is withdrawn.
    QSignalSpy withdrawn(KcFailureNotices::instance(), &KcFailureNotices::signalWithdrawn);
    QVERIFY(QDir().rmdir(settingsPath()));
    // Nothing calls saveAll or a setter here, so the file can only come from the store's own
    // retry.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), kctest::waitMs(5000));
    QCOMPARE(KcPlayerSettings().volume(), 45);
    QTRY_COMPARE(withdrawn.size(), 1);
    // Withdrawn with the same text it was told with, so that the right notice is taken back.
    QCOMPARE(withdrawn.first().at(1), told.first().at(1));

    QVERIFY(QFile::remove(settingsPath()));
    QVERIFY(QDir().mkpath(settingsPath()));
    // A save succeeded in between, so this failure starts a new spell and is told again. The new
    // volume gives saveAll something to write.
    settings.setVolume(46);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be saved"));
    QVERIFY(!settings.saveAll());
    QTRY_COMPARE(told.size(), 2);
    QVERIFY(QDir().rmdir(settingsPath()));
}

void TestKcPlayerSettings::fullDiskKeepsTheStoredSettings()
{
    const QString folder = QDir::homePath() + "/.Kestrella";
    // The folder must exist to be mounted on, and init has removed it.
    QVERIFY(QDir().mkpath(folder));
    const QString refused = kctest::mountSmallFileSystem(folder);
    if (!refused.isEmpty())
        QSKIP(qPrintable("no small file system can be mounted here (" + refused + ")"));
    // Declared before the stores, so it runs after they are destroyed; locals go in reverse order,
    // and a store should not lose its folder while it can still save.
    const auto unmount = qScopeGuard([&] { kctest::unmountSmallFileSystem(folder); });

    auto settings = std::make_unique<KcPlayerSettings>();
    settings->setVolume(44);
    QVERIFY(settings->saveAll());
    // The bytes of the last good save. They are compared after the failed ones to show that a save
    // does not damage the old file before the new one is complete.
    const QByteArray stored = readFile(settingsPath());
    QVERIFY(!stored.isEmpty());
    kctest::fillFileSystem(folder);

    // The log lies outside the mounted folder, so it can still be written when that is full.
    const QString logPath = QDir::homePath() + "/application.log";
    QFile::remove(logPath);
    QVERIFY(KcLogger::open("general", logPath));
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    KcLogger::captureQtMessages("general");
    QSignalSpy told(KcFailureNotices::instance(), &KcFailureNotices::signalNotice);
    settings->setVolume(45);
    bool saved = settings->saveAll();
    settings->setVolume(46);
    // The second save is tried only if the first failed, which is the expected course. Two
    // failures then have to give a single notice and a single log line.
    saved = saved || settings->saveAll();
    qInstallMessageHandler(previous);
    KcLogger::close("general");

    QVERIFY(!saved);
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(readFile(settingsPath()), stored);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().contains(settingsPath()));
    QVERIFY(warnings.first().contains("No space left on device"));
    const QList<QByteArray> logLines = readFile(logPath).trimmed().split('\n');
    QCOMPARE(logLines.size(), 1);
    // The two are the settings file and the filler that fills the disk.
    QVERIFY(QDir(folder).entryList(QDir::Files).size() == 2); // no temporary file left behind

    settings.reset(); // its last save at exit fails as well
    // Removed only after the store is gone. With room on the disk, its last save would have stored
    // 46, and the reader would not find the 44 of the first save.
    QFile::remove(folder + "/filler");
    KcPlayerSettings reader;
    QCOMPARE(reader.volume(), 44);
}

// Runs with a QCoreApplication and needs no display, while the timers and queued signals the tests
// wait for still have their event loop.
QTEST_GUILESS_MAIN(TestKcPlayerSettings)
#include "tst_kcplayersettings.moc"
