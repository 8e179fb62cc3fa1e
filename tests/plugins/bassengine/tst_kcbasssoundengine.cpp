// The sound-engine plug-in loaded as the player loads it, on the silent
// device: identity, devices, the transport's states and signals, bad input,
// overlapping opens, fades and channel inversion heard through the silent
// device's tap, and the tag reader.

#include "plugins/bassengine/kcbassversion.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/library/audio/kiaudiotagreader.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testwavfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPluginLoader>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

// Drives one instance of the sound engine, taken from its plug-in library, through its public
// calls and checks the answers, the signals and the samples that come out. initTestCase() writes
// the test sounds and loads the plug-in, and the other slots share that engine. Qt Test runs them
// in the order declared, and the order matters: beforeInit() needs an engine that is not
// initialised, and initAndRelease() leaves it initialised for the slots after it. Tests that
// listen note tapFrames() before play() and search the tap from there, because earlier tests wrote
// to the same tap. Volume, fade and inversion stay set between slots, so each test that depends on
// one sets it itself.
class TestKcBassSoundEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void versionText_data();
    void versionText();
    void identityAndFormats();
    void beforeInit();
    void initAndRelease();
    void devices();
    void playsAFileToItsEnd();
    void pauseResumeAndSeek();
    void badInput_data();
    void badInput();
    void anAddressThatDoesNotOpenFailsAsAStation_data();
    void anAddressThatDoesNotOpenFailsAsAStation();
    void overlappingOpensKeepTheLatest();
    void stopWhileOpeningDropsTheStream();
    void openInsideTheStopSignal();
    void openFreesTheReplacedStream();
    void fadeInReachesTheVolume();
    void smoothMuteSlidesToSilence();
    void channelInversion();
    void inversionLeavesMonoAlone();
    void tagReaderValues();
    void tagReaderPerThread();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool openAndWait(const QString &location);
    // Polls as the player does until position(UnitSeconds) answers -1;
    // answers the milliseconds that took, -1 on time-out.
    qint64 pollUntilEnd(int timeoutMs);
    // How many descriptors of this process have path open.
    static int openDescriptors(const QString &path);
    std::vector<qint16> tap() const;
    // A frame is one left and one right sample, so 8 samples are 4 frames. This counts what has
    // reached the tap file, which can lag behind what was mixed.
    qint64 tapFrames() const { return qint64(tap().size() / 2); }
    double tapLeft(qint64 frame) const;
    double tapRight(qint64 frame) const;
    // First frame at or after from whose left or right sample is not silent.
    qint64 firstSound(qint64 from) const;
    // First frame at or after from whose samples are within 0.01 of left and
    // right; -1 while the tap holds none. The tap is written a few times a
    // second, so what the mixer did is found in it rather than at a frame
    // counted from the wall clock.
    qint64 firstFrame(qint64 from, double left, double right) const;
    // First frame at or after from whose left sample is below level; -1 while
    // the tap holds none.
    qint64 firstBelow(qint64 from, double level) const;

    // Holds the generated sounds and the tap, and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_dir;
    QPluginLoader m_loader;
    // Points into the plug-in's root object, which belongs to Qt's plug-in loading, so it is never
    // deleted here. It stays null when loading fails.
    KaSoundEnginePlugin *m_engine = nullptr;
};

void TestKcBassSoundEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the library is loaded, so that the plug-in finds the variable whether it reads it
    // on loading or at init().
    qputenv("KC_AUDIO_TAP", file("tap.wav").toUtf8());
    registerSoundEngineMetaTypes();
    QVERIFY(writeTestWav(file("two.wav"), 2.0));
    QVERIFY(writeTestWav(file("long.wav"), 3.9));
    QVERIFY(writeTestWav(file("short.wav"), 1.0, 22050, 1));
    // Long enough to outlast the waits of a loaded machine.
    QVERIFY(writeTestWav(file("level.wav"), 10.0, 44100, 2, 0.0, 0.5));
    // Sound on the left only: a swap of the channels shows as 0.5 moving from left to right.
    QVERIFY(writeTestWavWith(file("left.wav"), 10.0, 44100, 2,
                             [](quint32, int c) { return c == 0 ? 0.5 : 0.0; }));
    // A sawtooth of 100 frames: frame 0 gives -0.5, frame 50 gives 0 and frame 99 gives 0.49, then
    // it falls back. The cast to int is needed because frame is unsigned, and 0 - 50 would
    // otherwise wrap to a huge number.
    QVERIFY(writeTestWavWith(file("ramp.wav"), 1.0, 44100, 1,
                             [](quint32 frame, int) { return (int(frame % 100) - 50) / 100.0; }));

    m_loader.setFileName(kctree::bin("/plugins/bassengine.so"));
    QObject *root = m_loader.instance();
    QVERIFY2(root, qPrintable(m_loader.errorString()));
    // The loader only promises a QObject. The cast answers null if the library holds some other
    // plug-in, and the check below then stops the run.
    m_engine = dynamic_cast<KaSoundEnginePlugin *>(root);
    QVERIFY(m_engine);
}

void TestKcBassSoundEngine::cleanupTestCase()
{
    // Qt Test calls this even when initTestCase() failed, and the pointer may then still be null.
    if (m_engine) {
        m_engine->stop();
        m_engine->release();
    }
}

void TestKcBassSoundEngine::versionText_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 0x02040900u << "2.4.9.0";
    // Each byte of the word becomes one hexadecimal field, highest byte first and without leading
    // zeros: 0x0a, 0x0b, 0x10, 0xff read as a.b.10.ff.
    QTest::newRow("hex letters") << 0x0a0b10ffu << "a.b.10.ff";
    QTest::newRow("zero") << 0u << "0.0.0.0";
}

void TestKcBassSoundEngine::versionText()
{
    QFETCH(quint32, word);
    QFETCH(QString, text);
    QCOMPARE(bassVersionText(word), text);
}

void TestKcBassSoundEngine::identityAndFormats()
{
    QObject *root = m_loader.instance();
    // A second loader on the same file must give the same object, since Qt keeps one instance per
    // plug-in library. The temporary loader does not unload the library when it is destroyed.
    QCOMPARE(QPluginLoader(m_loader.fileName()).instance(), root);
    QCOMPARE(root->metaObject()->className(), "KcBassSoundEngine");
    QVERIFY(root->qt_metacast("KaSoundEnginePlugin"));
    // The interface is found by its identifier string as well as by its class name. qobject_cast
    // to an interface looks it up by this string, so changing it breaks hosts built with the old
    // one.
    QVERIFY(root->qt_metacast("Kestrella.Plugins.KaSoundEnginePlugin/1.0"));
    // Compared with the interface pointer and not with root: under multiple inheritance the two
    // parts of one object may lie at different addresses.
    QCOMPARE(root->qt_metacast("KaSoundEnginePlugin"), static_cast<void *>(m_engine));

    QCOMPARE(m_engine->type(), 8);
    QCOMPARE(m_engine->uuid(), QUuid("6e4a1693-9b66-4d9d-8002-acb91caadef0"));
    QCOMPARE(m_engine->name(), QStringLiteral("Bass engine"));
    QCOMPARE(m_engine->description(), QStringLiteral("The powerful sound engine from the un4seen"));
    QCOMPARE(m_engine->vendor(), QStringLiteral("un4seen"));
    QCOMPARE(m_engine->version(), QStringLiteral("1.0.0.0")); // our library's version word
    QVERIFY(!m_engine->icon().isNull());
    QCOMPARE(m_engine->supportedEffects(), 79);
    const QList<QPair<QString, QString>> formats{{"*.mp1", "MPEG-1 Audio Layer I"},
                                                 {"*.mp2", "MPEG-1 Audio Layer II"},
                                                 {"*.mp3", "MPEG-1 or MPEG-2 Audio Layer III"},
                                                 {"*.ogg;*.oga;*.ogx", "Open Container Format"},
                                                 {"*.wav", "Waveform Audio File Format"},
                                                 {"*.aiff;*.aif;*.aifc", "Audio Interchange File Format"}};
    // The formats FFmpeg adds follow (tst_kcbassformats).
    QCOMPARE(m_engine->supportedFormats().mid(0, formats.size()), formats);
    QVERIFY(m_engine->tagReader());
}

// Must run before the first init(). The file given to the tag reader is a good one, which
// tagReaderValues() later reads as 4 s, 44100 Hz and 2 channels, so the zeros here come from the
// engine not being initialised.
void TestKcBassSoundEngine::beforeInit()
{
    QCOMPARE(m_engine->state(), int(StateStopped));
    QVERIFY(!m_engine->isOpened());
    for (int unit : {UnitBytes, UnitSeconds, UnitMilliseconds}) {
        QCOMPARE(m_engine->position(unit), 0);
        QCOMPARE(m_engine->length(unit), 0);
    }
    auto *reader = m_engine->tagReader();
    reader->setFileName(file("long.wav"));
    QCOMPARE(reader->length(), 0);
    QCOMPARE(reader->sampleRate(), 0);
    QCOMPARE(reader->channels(), 0);
    reader->close();
}

void TestKcBassSoundEngine::initAndRelease()
{
    // Nothing was initialised yet: the library refuses to free, the engine
    // says so once and still answers true.
    QTest::ignoreMessage(QtWarningMsg, "BASS Error. Code = 8");
    QVERIFY(m_engine->release());
    QVERIFY(m_engine->init());
    QVERIFY(m_engine->release());
    QVERIFY(m_engine->init());
    // Qt Test fails a test whose announced message never arrives, so this checks the logged code
    // as well as keeping it out of the output.
    QTest::ignoreMessage(QtWarningMsg, "BASS Error. Code = 14");
    // The refused call must leave the earlier init() in force, because the tests that follow play
    // on it.
    QVERIFY(!m_engine->init()); // already initialised
}

void TestKcBassSoundEngine::devices()
{
    // Headless: only the silent device.
    QCOMPARE(m_engine->devices(), (QList<QPair<QString, int>>{{QStringLiteral("No sound"), 0}}));
    QVERIFY(m_engine->setDeviceByName(QStringLiteral("No sound")));
    QVERIFY(m_engine->setDevice(0));
    QTest::ignoreMessage(QtWarningMsg, "BASS Error. Code = 23");
    QVERIFY(!m_engine->setDevice(1));
    // The refused change must leave the device that was set before it.
    QCOMPARE(m_engine->device(), 0);
    QCOMPARE(m_engine->deviceName(), QStringLiteral("No sound"));
}

// Opens a location from a stopped engine and runs the event loop until the engine says it can
// play. Answers false when open() refuses, when the time runs out, or when the signal came more
// than once.
bool TestKcBassSoundEngine::openAndWait(const QString &location)
{
    // Created before open() so that no signal is missed. wait() needs a signal that arrives while
    // it runs the event loop; one emitted inside open() itself would not end the wait.
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    m_engine->stop();
    if (!m_engine->open(location))
        return false;
    return ready.wait(kctest::waitMs(30000)) && ready.count() == 1;
}

int TestKcBassSoundEngine::openDescriptors(const QString &path)
{
    // The links under /proc/self/fd show resolved paths, so a temporary directory reached through
    // a symbolic link would never match without this. The file must exist, or the canonical path
    // is empty.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // A file opened twice counts twice. QDir::System also lists links that lead to no ordinary
    // file, such as those of pipes and sockets; they simply do not match.
    for (const QFileInfo &entry : descriptors.entryInfoList(QDir::System | QDir::Files))
        count += entry.symLinkTarget() == target;
    return count;
}

// The end of a track shows as position -1 in seconds, looked for after each poll(). The answer may
// be 0 ms if the track has already ended, so callers test for >= 0.
qint64 TestKcBassSoundEngine::pollUntilEnd(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        m_engine->poll();
        if (m_engine->position(UnitSeconds) == -1)
            return timer.elapsed();
        // qWait() runs the event loop between polls, so queued signals and timers are served; a
        // plain sleep would hold them up.
        QTest::qWait(33);
    }
    return -1;
}

void TestKcBassSoundEngine::playsAFileToItsEnd()
{
    QSignalSpy states(&m_engine->connector, &KcSoundEngineConnector::stateChanged);
    QSignalSpy newTracks(&m_engine->connector, &KcSoundEngineConnector::playNewTrack);
    QVERIFY(openAndWait(file("two.wav")));
    QCOMPARE(m_engine->url(), file("two.wav"));
    QVERIFY(m_engine->isOpened());
    // 2 s of 44100 frames, each of two 16-bit samples or 4 bytes: 352800 bytes.
    QCOMPARE(m_engine->length(UnitBytes), 2 * 44100 * 4);
    QCOMPARE(m_engine->length(UnitSeconds), 2);
    QCOMPARE(m_engine->length(UnitMilliseconds), 2000);
    // The track has a length in the three units above, so 0 is the answer for a unit the engine
    // does not know.
    QCOMPARE(m_engine->length(4), 0);
    QCOMPARE(m_engine->position(0), 0);
    QVERIFY(m_engine->setPosition(0, UnitMilliseconds)); // what the player does on readyToPlay
    // Drops what stop() and open() reported, so that the count after play() is that of play()
    // alone.
    states.clear();

    QElapsedTimer clock;
    // Started before play(), so the measured time can only be longer than the playing time and the
    // upper bound on the position holds.
    clock.start();
    QVERIFY(m_engine->play());
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), int(StatePlaying));
    QCOMPARE(newTracks.count(), 1);
    QCOMPARE(m_engine->state(), int(StatePlaying));
    // The silent device plays in real time, a buffer ahead at most: never
    // faster than the clock, and to the end of the two seconds. On a loaded
    // machine the output may start late, so the test waits for the position
    // rather than for a time, and the bound follows the measured wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(UnitMilliseconds) > 500, kctest::waitMs(10000));
    // Read before the clock is read again below. The other way round, a pause of the process
    // between the two could make the position seem ahead.
    const int halfway = m_engine->position(UnitMilliseconds);
    QVERIFY2(halfway <= clock.elapsed() + 100, qPrintable(QString::number(halfway)));
    QVERIFY(pollUntilEnd(8000) >= 0);
    const qint64 total = clock.elapsed();
    // Two seconds of sound less 100 ms, the same allowance for buffering as in the check at
    // halfway.
    QVERIFY2(total >= 1900, qPrintable(QString::number(total)));
    // The end mark of -1 s expressed in milliseconds. Code that reads milliseconds must not take
    // it for a real position.
    QCOMPARE(m_engine->position(UnitMilliseconds), -1000);
    QCOMPARE(m_engine->state(), int(StateStopped));
    QCOMPARE(newTracks.count(), 1);
    QVERIFY(m_engine->isOpened()); // the stale handle is still held

    states.clear();
    // Although it answers false, stop() must still report the stopped state once and let go of the
    // handle. After that, play(), pause() and setPosition() refuse for want of a track.
    QVERIFY(!m_engine->stop()); // the library already freed it
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), int(StateStopped));
    QVERIFY(!m_engine->isOpened());
    QVERIFY(!m_engine->play());
    QVERIFY(!m_engine->pause());
    QVERIFY(!m_engine->setPosition(0, UnitSeconds));
}

void TestKcBassSoundEngine::pauseResumeAndSeek()
{
    QSignalSpy states(&m_engine->connector, &KcSoundEngineConnector::stateChanged);
    QSignalSpy newTracks(&m_engine->connector, &KcSoundEngineConnector::playNewTrack);
    QVERIFY(openAndWait(file("long.wav")));
    QVERIFY(m_engine->play());
    // Playback never runs ahead of the wall clock. On a loaded machine the
    // output may fall behind it, so the test waits for the position rather
    // than for a time, and the upper bounds follow the measured wait.
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(UnitMilliseconds) > 200, kctest::waitMs(10000));
    states.clear();
    QVERIFY(m_engine->pause());
    // Read after pause() has returned, so it covers the whole time in which the sound could have
    // moved on.
    const qint64 played = clock.elapsed();
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), int(StatePaused));
    QCOMPARE(m_engine->state(), int(StatePaused));
    const int paused = m_engine->position(UnitMilliseconds);
    QVERIFY2(paused > 200 && paused < played + 100, qPrintable(QString::number(paused)));
    QTest::qWait(200);
    QCOMPARE(m_engine->position(UnitMilliseconds), paused);
    QVERIFY(m_engine->play());
    QCOMPARE(states.last().at(0).toInt(), int(StatePlaying));
    // Playing on after a pause changes the state but does not announce a new track, so the count
    // stays at the one from the first play().
    QCOMPARE(newTracks.count(), 1);
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(UnitMilliseconds) - paused > 120, kctest::waitMs(10000));
    const qint64 resumedFor = clock.elapsed();
    const int resumed = m_engine->position(UnitMilliseconds);
    QVERIFY2(resumed - paused > 120 && resumed - paused < resumedFor + 100,
             qPrintable(QString::number(resumed - paused)));

    // A seek lands where asked; it plays on from there at most as far as
    // the time since.
    const auto landsAt = [&](int target) {
        const int moved = m_engine->position(UnitMilliseconds) - target;
        return moved >= -50 && moved <= clock.elapsed() + 50;
    };
    clock.start();
    QVERIFY(m_engine->setPosition(3000, UnitMilliseconds));
    QVERIFY(landsAt(3000));
    QCOMPARE(m_engine->position(UnitSeconds), 3);
    QVERIFY(!m_engine->setPosition(-1, UnitMilliseconds)); // read as 4294967295 ms: past the end
    QVERIFY(!m_engine->setPosition(1, 7));
    clock.start();
    // 44100 frames of 4 bytes are one second of this file, hence the 1000 ms expected below.
    QVERIFY(m_engine->setPosition(44100 * 4, UnitBytes));
    QVERIFY(landsAt(1000));
    m_engine->stop();
}

void TestKcBassSoundEngine::badInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("error"); // a file that does not open always says why
    const QString unsupported = QStringLiteral("Unsupported file format");
    const QString unopened = QStringLiteral("The file cannot be opened");
    QTest::newRow("missing file") << "missing.mp3" << false << unopened;
    QTest::newRow("text named mp3") << "text.mp3" << false << unsupported;
    // The one row that must open: an MP3 cut short is still playable up to the cut. Its error text
    // is empty because that branch checks none.
    QTest::newRow("truncated mp3") << "truncated.mp3" << true << QString();
    QTest::newRow("zero bytes") << "empty.mp3" << false << unsupported;
    QTest::newRow("directory") << "folder.mp3" << false << unopened;
    QTest::newRow("random bytes") << "random.mp3" << false << unsupported;
}

void TestKcBassSoundEngine::badInput()
{
    QFETCH(QString, name);
    QFETCH(bool, ready);
    QFETCH(QString, error);
    const QString path = file(name);
    if (name == "text.mp3") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("Not a song, just words.\n").repeated(100));
    } else if (name == "truncated.mp3") {
        const QString full = file("full.mp3");
        // Needs an ffmpeg with the libmp3lame encoder on the path. If the program cannot be
        // started, execute() answers a negative number and the comparison fails here.
        QCOMPARE(QProcess::execute("ffmpeg", {"-v", "quiet", "-y", "-f", "lavfi", "-i",
                                              "sine=frequency=440:duration=2", "-c:a", "libmp3lame", full}),
                 0);
        QFile in(full);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Keeps the first two fifths, so 4000 bytes of a 10000-byte file.
        out.write(in.readAll().left(int(in.size() * 2 / 5)));
    } else if (name == "empty.mp3") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
    } else if (name == "folder.mp3") {
        QVERIFY(QDir().mkpath(path));
    } else if (name == "random.mp3") {
        QByteArray noise(100000, 0);
        // The fixed seed gives the same bytes on every run, so the result cannot change by chance.
        // The arithmetic wraps at 32 bits and the top byte is used: the first step gives
        // 1178692198, whose top byte is 0x46.
        quint32 seed = 99;
        for (char &byte : noise) {
            seed = seed * 1664525u + 1013904223u;
            byte = char(seed >> 24);
        }
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(noise);
    }

    // Comes before the spies are made, so the stopped state it reports is not taken for the
    // failure of the open.
    m_engine->stop();
    QSignalSpy readySpy(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    QSignalSpy states(&m_engine->connector, &KcSoundEngineConnector::stateChanged);
    QSignalSpy errors(&m_engine->connector, &KcSoundEngineConnector::error);
    // open() answers true even for a missing file. It only accepts the request, and the outcome
    // comes later as a signal.
    QVERIFY(m_engine->open(path));
    QElapsedTimer timer;
    timer.start();
    // Either signal ends the wait: readyToPlay for success, stateChanged for failure. poll() is
    // called as the player would call it, so an outcome that is handled there is reported too.
    while (readySpy.isEmpty() && states.isEmpty() && timer.elapsed() < kctest::waitMs(30000)) {
        QTest::qWait(10);
        m_engine->poll();
    }
    QCOMPARE(readySpy.count(), ready ? 1 : 0);
    if (ready) {
        QVERIFY(m_engine->play());
        QTest::qWait(100);
        m_engine->stop();
    } else {
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), int(StateStopped));
        // Checked without a further wait, so the error must come in the same turn of the loop as
        // the stopped state.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), error);
        m_engine->poll(); // the code is handled once
        QCOMPARE(states.count(), 1);
    }
    // Whatever the bad file did, the same engine must still open and play a good one.
    QVERIFY(openAndWait(file("two.wav")));
    QVERIFY(m_engine->play());
    QCOMPARE(m_engine->state(), int(StatePlaying));
    m_engine->stop();
}

void TestKcBassSoundEngine::anAddressThatDoesNotOpenFailsAsAStation_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("http") << "http";
    QTest::newRow("ftp") << "ftp";
    QTest::newRow("ftp, upper case") << "FTP";
}

// An address nothing answers at is told as a station that cannot be played,
// whatever its scheme, never as a file.
void TestKcBassSoundEngine::anAddressThatDoesNotOpenFailsAsAStation()
{
    QFETCH(QString, scheme);
    m_engine->stop();
    QSignalSpy errors(&m_engine->connector, &KcSoundEngineConnector::error);
    // Nothing listens on the discard port.
    QVERIFY(m_engine->open(QStringLiteral("%1://127.0.0.1:9/a.mp3").arg(scheme)));
    QElapsedTimer timer;
    timer.start();
    while (errors.isEmpty() && timer.elapsed() < kctest::waitMs(30000)) {
        QTest::qWait(10);
        m_engine->poll();
    }
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Cannot connect to the station"));
}

void TestKcBassSoundEngine::overlappingOpensKeepTheLatest()
{
    m_engine->stop();
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    QVERIFY(m_engine->open(file("long.wav")));
    QVERIFY(m_engine->open(file("short.wav")));
    QVERIFY(ready.wait(kctest::waitMs(30000)));
    // wait() returns at the first signal. The extra time lets a late one from the replaced open
    // arrive and be counted.
    QTest::qWait(300);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(m_engine->url(), file("short.wav"));
    // The length tells the two files apart: 1000 ms is the second, and the first would give 3900.
    QCOMPARE(m_engine->length(UnitMilliseconds), 1000);
    m_engine->stop();
}

void TestKcBassSoundEngine::stopWhileOpeningDropsTheStream()
{
    m_engine->stop();
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    QVERIFY(m_engine->open(file("long.wav")));
    // Nothing is open yet, so stop() answers false, but it must still cancel the open under way.
    QVERIFY(!m_engine->stop());
    // Gives the cancelled open time to finish; its stream must then be dropped without a signal.
    QTest::qWait(400);
    QCOMPARE(ready.count(), 0);
    QVERIFY(!m_engine->isOpened());
    QCOMPARE(m_engine->state(), int(StateStopped));
}

void TestKcBassSoundEngine::openInsideTheStopSignal()
{
    QVERIFY(openAndWait(file("long.wav")));
    QVERIFY(m_engine->play());
    // The player's handler of stateChanged(1) may go straight to the next
    // track, stopping and opening inside the emission.
    bool reopened = false;
    const auto connection =
        QObject::connect(&m_engine->connector, &KcSoundEngineConnector::stateChanged, [&](int state) {
            if (state != StateStopped || reopened)
                return;
            // Set before the inner stop(), which may report the stopped state again. Without the
            // flag the handler would call itself over and over.
            reopened = true;
            m_engine->stop();
            m_engine->open(file("short.wav"));
        });
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    // The handler runs inside this call. When it returns, the rest of the outer stop() must not
    // drop the track just opened.
    m_engine->stop();
    // The handler holds references to local variables, so it must not stay connected after the
    // function returns.
    QObject::disconnect(connection);
    QVERIFY(ready.wait(kctest::waitMs(30000)));
    QCOMPARE(m_engine->length(UnitMilliseconds), 1000);
    QVERIFY(m_engine->play());
    m_engine->stop();
}

// A paused track replaced by the next one (as after a start-up restore in
// the paused state) leaves no decoder and no open file behind.
void TestKcBassSoundEngine::openFreesTheReplacedStream()
{
    QVERIFY(openAndWait(file("long.wav")));
    QVERIFY(m_engine->play());
    QVERIFY(m_engine->pause());
    // Shows that the count does find the open file; otherwise the 0 expected below would prove
    // nothing.
    QVERIFY(openDescriptors(file("long.wav")) > 0);
    QSignalSpy ready(&m_engine->connector, &KcSoundEngineConnector::readyToPlay);
    // Called directly and not through openAndWait(), whose stop() would free the paused track
    // before open() had to.
    QVERIFY(m_engine->open(file("short.wav")));
    QVERIFY(ready.wait(kctest::waitMs(30000)));
    QTRY_COMPARE_WITH_TIMEOUT(openDescriptors(file("long.wav")), 0, kctest::waitMs(10000));
    m_engine->stop();
}

// Reads the whole tap afresh at each call, as the file grows while the engine plays. Answers left
// and right samples in turn, or nothing while the file cannot be opened.
std::vector<qint16> TestKcBassSoundEngine::tap() const
{
    QFile tapFile(file("tap.wav"));
    if (!tapFile.open(QIODevice::ReadOnly))
        return {};
    // Skips the 44-byte header of a plain PCM WAV file.
    const QByteArray bytes = tapFile.readAll().mid(44);
    // Rounds down to whole frames, since the file may be caught in the middle of a write: 1003
    // bytes give 250 frames, or 500 samples, and the last 3 bytes are left out.
    std::vector<qint16> samples(std::size_t(bytes.size() / 4) * 2);
    memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

double TestKcBassSoundEngine::tapLeft(qint64 frame) const
{
    const auto samples = tap();
    // -2.0 lies outside the range of real samples, so a frame not yet written cannot pass for
    // silence or for an expected level. A negative frame turns into a huge index and ends here
    // too.
    return std::size_t(2 * frame) < samples.size() ? samples[std::size_t(2 * frame)] / 32767.0 : -2.0;
}

double TestKcBassSoundEngine::tapRight(qint64 frame) const
{
    const auto samples = tap();
    return std::size_t(2 * frame + 1) < samples.size() ? samples[std::size_t(2 * frame + 1)] / 32767.0 : -2.0;
}

qint64 TestKcBassSoundEngine::firstSound(qint64 from) const
{
    const auto samples = tap();
    for (std::size_t i = std::size_t(2 * from); i + 1 < samples.size(); i += 2) {
        if (samples[i] != 0 || samples[i + 1] != 0)
            return qint64(i / 2);
    }
    return -1;
}

qint64 TestKcBassSoundEngine::firstFrame(qint64 from, double left, double right) const
{
    const auto samples = tap();
    // The limit at 0 lets a caller pass on the -1 of a search that found nothing; the search then
    // starts at the beginning of the tap.
    for (std::size_t i = std::size_t(2 * qMax<qint64>(from, 0)); i + 1 < samples.size(); i += 2) {
        if (qAbs(samples[i] / 32767.0 - left) < 0.01 && qAbs(samples[i + 1] / 32767.0 - right) < 0.01)
            return qint64(i / 2);
    }
    return -1;
}

qint64 TestKcBassSoundEngine::firstBelow(qint64 from, double level) const
{
    const auto samples = tap();
    for (std::size_t i = std::size_t(2 * qMax<qint64>(from, 0)); i + 1 < samples.size(); i += 2) {
        if (samples[i] / 32767.0 < level)
            return qint64(i / 2);
    }
    return -1;
}

void TestKcBassSoundEngine::fadeInReachesTheVolume()
{
    m_engine->setFadeIn(true, 1000);
    m_engine->setVolume(0.8f);
    QVERIFY(openAndWait(file("level.wav")));
    const qint64 from = tapFrames();
    QVERIFY(m_engine->play());
    // Waits until frame start + 46000, the last one checked below, is in the tap.
    QTRY_VERIFY_WITH_TIMEOUT(firstSound(from) >= 0 && tapFrames() > firstSound(from) + 46000,
                             kctest::waitMs(30000));
    m_engine->stop();
    // Switched off before the checks, because a failing check leaves the function and the next
    // tests would then play with the fade.
    m_engine->setFadeIn(false, 1000);
    const qint64 start = firstSound(from);
    // Level 0.5 at volume 0.8: 0.4 once the fade is through.
    QVERIFY2(qAbs(tapLeft(start + 22050) - 0.2) < 0.03, qPrintable(QString::number(tapLeft(start + 22050))));
    QVERIFY(qAbs(tapLeft(start + 46000) - 0.4) < 0.01);
}

void TestKcBassSoundEngine::smoothMuteSlidesToSilence()
{
    m_engine->setSmoothVolumeChanging(true);
    m_engine->setVolume(0.8f);
    QVERIFY(openAndWait(file("level.wav")));
    const qint64 from = tapFrames();
    QVERIFY(m_engine->play());
    // Level 0.5 at volume 0.8.
    QTRY_VERIFY_WITH_TIMEOUT(firstFrame(from, 0.4, 0.4) >= 0, kctest::waitMs(30000));
    const qint64 loud = firstFrame(from, 0.4, 0.4);
    QVERIFY(m_engine->setMuted(true));
    // If this volume were applied despite the mute, the tap would settle at 0.25 and the silence
    // checks below would fail.
    QVERIFY(m_engine->setVolume(0.5f)); // stored, stays silent
    QCOMPARE(m_engine->volume(), 0.5f);
    // The slide takes 500 ms (22050 frames) from wherever the mixer was.
    QTRY_VERIFY_WITH_TIMEOUT(firstBelow(loud, 0.395) >= 0, kctest::waitMs(30000));
    const qint64 slide = firstBelow(loud, 0.395);
    QTRY_VERIFY_WITH_TIMEOUT(tapFrames() > slide + 35000, kctest::waitMs(30000));
    m_engine->stop();
    // 11025 frames is half the slide, where about 0.2 is expected. The wide limits allow for the
    // start being found slightly late.
    const double during = tapLeft(slide + 11025);
    QVERIFY2(during > 0.1 && during < 0.3, qPrintable(QString::number(during)));
    // Eleven frames, from 24000 to 34000 after the start of the slide, all past its end at 22050.
    // The wait for 35000 frames made sure that they exist.
    for (qint64 frame = slide + 24000; frame < slide + 35000; frame += 1000)
        QCOMPARE(tapLeft(frame), 0.0);
    m_engine->setMuted(false);
    m_engine->setSmoothVolumeChanging(false);
    m_engine->setVolume(0.8f);
}

void TestKcBassSoundEngine::channelInversion()
{
    m_engine->setVolume(1.0f);
    m_engine->setChannelsInversion(true); // the next stream gets it
    QVERIFY(openAndWait(file("left.wav")));
    const qint64 from = tapFrames();
    QVERIFY(m_engine->play());
    // The stream plays swapped from its first frame.
    QTRY_VERIFY_WITH_TIMEOUT(firstSound(from) >= 0, kctest::waitMs(30000));
    // Unswapped, this file plays as 0.5 and 0.0. The first frame with sound must already be 0.0
    // and 0.5, with no unswapped frame before it.
    QCOMPARE(firstSound(from), firstFrame(from, 0.0, 0.5));
    const qint64 normalFrom = tapFrames();
    m_engine->setChannelsInversion(false);
    // Searches rather than looking at normalFrom itself, since sound already mixed with the swap
    // may still reach the tap after the switch.
    QTRY_VERIFY_WITH_TIMEOUT(firstFrame(normalFrom, 0.5, 0.0) >= 0, kctest::waitMs(30000));
    const qint64 swappedFrom = tapFrames();
    m_engine->setChannelsInversion(true);
    m_engine->setChannelsInversion(true); // once is enough: a second procedure would swap back
    QTRY_VERIFY_WITH_TIMEOUT(firstFrame(swappedFrom, 0.0, 0.5) >= 0, kctest::waitMs(30000));
    const qint64 swappedAgain = firstFrame(swappedFrom, 0.0, 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(tapFrames() > swappedAgain + 11025, kctest::waitMs(30000));
    m_engine->stop();
    // No unswapped frame may follow the swap, over at least a quarter of a second (11025 frames).
    // This would catch a second swap that took effect late.
    QCOMPARE(firstFrame(swappedAgain, 0.5, 0.0), qint64(-1));
    m_engine->setChannelsInversion(false);
    m_engine->setVolume(0.8f);
}

void TestKcBassSoundEngine::inversionLeavesMonoAlone()
{
    m_engine->setVolume(1.0f);
    m_engine->setChannelsInversion(true);
    QVERIFY(openAndWait(file("ramp.wav")));
    const qint64 from = tapFrames();
    QVERIFY(m_engine->play());
    // The loop below reads up to frame start + 1010, so 1100 leaves some room.
    QTRY_VERIFY_WITH_TIMEOUT(firstSound(from) >= 0 && tapFrames() > firstSound(from) + 1100,
                             kctest::waitMs(30000));
    m_engine->stop();
    m_engine->setChannelsInversion(false);
    m_engine->setVolume(0.8f);
    const qint64 start = firstSound(from);
    // The ramp rises for 100 samples, then wraps: one fall per period. Swapping
    // neighbouring samples in time would make every other step a fall.
    int falls = 0;
    const auto samples = tap();
    for (qint64 frame = start + 10; frame < start + 1010; ++frame) {
        if (samples[std::size_t(2 * (frame + 1))] < samples[std::size_t(2 * frame)])
            ++falls;
    }
    // 1000 steps cover ten periods and so give 10 falls, with one to spare. Swapped neighbours
    // would give about 500.
    QVERIFY2(falls <= 11, qPrintable(QString::number(falls)));
}

void TestKcBassSoundEngine::tagReaderValues()
{
    auto *reader = m_engine->tagReader();
    reader->setFileName(file("long.wav"));
    QCOMPARE(reader->fileName(), file("long.wav"));
    QCOMPARE(reader->textTag2(), QString());
    QCOMPARE(reader->textTag1(), QString());
    QCOMPARE(reader->length(), 4); // 3.9 s, to the nearest second as every reader rounds
    QCOMPARE(reader->sampleRate(), 44100);
    QCOMPARE(reader->channels(), 2);
    QCOMPARE(reader->bitRate(), 0);
    reader->close();
    QCOMPARE(reader->sampleRate(), 44100); // from what was read before close
    QVERIFY(reader->length() <= 0);        // asks the freed stream

    reader->setFileName(file("nonexistent.wav"));
    // The values of the file read before must not linger when the new one cannot be opened.
    QCOMPARE(reader->length(), 0);
    QCOMPARE(reader->sampleRate(), 0);
    QCOMPARE(reader->channels(), 0);
    QCOMPARE(reader->bitRate(), 0);
    QCOMPARE(reader->textTag1(), QString());
    reader->close();

    const QString unicodeName = file(QString::fromUtf8("Café ♪ 曲.wav"));
    QVERIFY(QFile::copy(file("short.wav"), unicodeName));
    reader->setFileName(unicodeName);
    // The rate of short.wav shows that the copy was really opened under its non-ASCII name.
    QCOMPARE(reader->sampleRate(), 22050);
    reader->close();
}

// Two threads use the one reader object at the same time, and each must get the values of the file
// it named itself. The files differ in length, rate and channels, so a mix-up shows in whichever
// value is read.
void TestKcBassSoundEngine::tagReaderPerThread()
{
    auto *reader = m_engine->tagReader();
    std::atomic<int> wrong{0};
    auto read = [&](const QString &name, int length, int rate, int channels) {
        for (int i = 0; i < 200; ++i) {
            reader->setFileName(name);
            if (reader->fileName() != name || reader->length() != length || reader->sampleRate() != rate ||
                reader->channels() != channels)
                ++wrong;
            reader->close();
        }
    };
    QThread *first = QThread::create(read, file("long.wav"), 4, 44100, 2);
    QThread *second = QThread::create(read, file("short.wav"), 1, 22050, 1);
    first->start();
    second->start();
    // Both threads must have ended before they are deleted, as Qt aborts the program when a
    // running QThread is destroyed.
    QVERIFY(first->wait(kctest::waitMs(60000)));
    QVERIFY(second->wait(kctest::waitMs(60000)));
    delete first;
    delete second;
    QCOMPARE(wrong.load(), 0);
}

QTEST_MAIN(TestKcBassSoundEngine)
#include "tst_kcbasssoundengine.moc"
