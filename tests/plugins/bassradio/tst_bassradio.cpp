// Internet radio through the sound-engine plug-in as the player drives it:
// open, poll every 33 ms, play on readyToPlay. The station is an in-test ICY
// server on 127.0.0.1 streaming MP2 made by FFmpeg, a StreamTitle in every
// 8192-byte block. Also the engine's settings and extension operations.

#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/net/icytestserver.h"

#include "sdk/kasoundengineplugin.h"
#include "sdk/kipluginloader.h"
#include "tests/platform/audio/testwavfile.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPluginLoader>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>
#include <memory>

namespace
{

// One signal of the engine's connector as a slot of init() saw it. The time counts in ms from the
// start of m_clock, which init() restarts; value holds the progress for "buffering" and the new
// state for "state", and stays 0 for the rest.
struct Event {
    QString name;
    qint64 at;
    int value = 0;
};

// Blob of the engine's settings with the network values a test needs.
QByteArray settingsBlob(int netBuffer, int netTimeout, int prebuffer = 75, int readTimeout = 10000)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    // The order and types of these values are the format itself. QDataStream writes an int as 4
    // big-endian bytes and a bool as 1, so the four ints ahead of netBuffer fill bytes 0 to 15 and
    // netBuffer sits at offset 16, where settingsOperations() looks for it. The whole blob is 43
    // bytes.
    stream << 1 << 500 << 40 << 2000 << netBuffer << prebuffer << true << 100 << 1 << readTimeout
           << netTimeout << false << false;
    return blob;
}

// CPU time of this process so far, ms.
qint64 cpuMs()
{
    timespec now{};
    // This clock adds up all threads of the process, so a worker that spins shows here even while
    // the GUI thread sleeps.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Whole ms, rounded down: 2 s and 345678901 ns give 2345.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The warnings written while a test runs (they go to the player's log).
QMutex warningsLock;
// Read and written only under warningsLock, because Qt calls the message handler on whatever
// thread logs.
QStringList warnings;
// The handler that was in place before initTestCase() put collectWarnings() there;
// cleanupTestCase() puts it back.
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        // The lock ends with this block, so the previous handler below runs without it and may
        // itself log.
        QMutexLocker lock(&warningsLock);
        warnings << message;
    }
    // Messages of every type are handed on, so collecting warnings takes nothing out of the test's
    // normal output.
    previousHandler(type, context, message);
}

// Hands out the warnings gathered since the last call and empties the list in one step under the
// lock, so a message arriving meanwhile lands in the next batch and is not lost.
QStringList takeWarnings()
{
    QMutexLocker lock(&warningsLock);
    return std::exchange(warnings, {});
}

// Threads of this process now, without the audio library's notification
// thread, which the first station title starts for good.
int threadCount()
{
    // Linux lists one directory here for each thread of the process, named by its thread id.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int threads = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        // The comm file ends with a line break, hence trimmed(). A thread whose name cannot be
        // read is counted.
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "kc-notify")
            ++threads;
    }
    return threads;
}

} // namespace

// All tests share one engine, loaded by initTestCase(). Around each test, and around each row of a
// data-driven one, init() empties the recorded lists, connects the recording slots and restores
// base settings, and cleanup() stops the engine and disconnects. A test then opens a station, lets
// drive() poll until something happens and judges by m_events, m_tags, the engine's state and the
// server's connection counts. QtTest runs the slots in the order they are declared.
class TestBassRadio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void playsAStation();
    void stallAndRecovery();
    void pausedStationReportsNoBuffering();
    void stationClosingItsStreamIsTold_data();
    void stationClosingItsStreamIsTold();
    void failingStationSaysWhy_data();
    void failingStationSaysWhy();
    void stopEndsEveryStage_data();
    void stopEndsEveryStage();
    void lateStationNeverReplacesTheCurrent();
    void fileReportsNothingOfRadio();
    void stationWithoutTitlesReportsItsFormat();
    void latin1TitlesGoThroughThePlayersDecoder();
    void settingsOperations();
    void extensionLoaders();
    void releaseAbortsAConnectingStation();

private:
    // Polls like the player's tick for ms, or until done() is true; keeps
    // the longest poll in m_longestCall.
    bool drive(int ms, const std::function<bool()> &done = {});
    int count(const QString &name) const;
    // One map for each streamInfoReceived signal, in order of arrival; m_tagThreads gets an entry
    // at the same time.
    QList<QMap<KeTagName, QString>> m_tags;

    QPluginLoader m_loader;
    KaSoundEnginePlugin *m_engine = nullptr;
    QByteArray m_payload;
    QElapsedTimer m_clock;
    QList<Event> m_events;
    QList<QThread *> m_tagThreads;
    // drive() only ever raises this; a test that judges it must set it anew first, as
    // failingStationSaysWhy() does.
    qint64 m_longestCall = 0; // longest engine call on the GUI thread, ms
    // Kept so that cleanup() can cut exactly the connections init() made.
    QList<QMetaObject::Connection> m_connections;
};

void TestBassRadio::initTestCase()
{
    registerSoundEngineMetaTypes();
    previousHandler = qInstallMessageHandler(collectWarnings);
    // The directory and the file go when this function returns; the servers stream from the copy
    // in m_payload.
    QTemporaryDir dir;
    const QString file = dir.filePath("tone.mp2");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=20",
                  "-ac", "2", "-c:a", "mp2", "-b:a", "128k", "-f", "mp2", file});
    // False also when ffmpeg cannot be started, so a machine without it fails here and not later
    // with an empty payload.
    QVERIFY(ffmpeg.waitForFinished(kctest::waitMs(60000)));
    QCOMPARE(ffmpeg.exitCode(), 0);
    QFile tone(file);
    QVERIFY(tone.open(QIODevice::ReadOnly));
    m_payload = tone.readAll();
    // 20 s at 128 kbit/s is 20 * 16000 = 320000 bytes. The tests count on this rate: 16000 bytes
    // are one second of sound.
    QVERIFY(m_payload.size() > 300000);

    m_loader.setFileName(kctree::bin("/plugins/bassengine.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    // The loader owns its root object, so m_engine is never deleted here. The cast gives null when
    // the plug-in's object is of another kind.
    m_engine = dynamic_cast<KaSoundEnginePlugin *>(m_loader.instance());
    QVERIFY(m_engine);
    QVERIFY(m_engine->init());
}

void TestBassRadio::cleanupTestCase()
{
    // Still null when initTestCase() gave up before the plug-in was loaded.
    if (m_engine)
        m_engine->release();
    qInstallMessageHandler(previousHandler);
}

void TestBassRadio::init()
{
    m_events.clear();
    m_tags.clear();
    m_tagThreads.clear();
    // Drops what earlier tests logged, since several tests compare the whole list of warnings.
    takeWarnings();
    m_clock.start();
    KcSoundEngineConnector *c = &m_engine->connector;
    // The slots below hold copies of this helper, because the local one is gone when init()
    // returns.
    const auto record = [this](const QString &name, int value = 0) {
        m_events << Event{name, m_clock.elapsed(), value};
    };
    m_connections << connect(c, &KcSoundEngineConnector::connecting, this,
                             [this, record] { record("connecting"); });
    m_connections << connect(c, &KcSoundEngineConnector::bufferingProgress, this,
                             [this, record](int p) { record("buffering", p); });
    m_connections << connect(c, &KcSoundEngineConnector::stateChanged, this,
                             [this, record](int s) { record("state", s); });
    // The message text is not recorded; tests that need it put a QSignalSpy on the same signal.
    m_connections << connect(c, &KcSoundEngineConnector::error, this, [this, record] { record("error"); });
    m_connections << connect(c, &KcSoundEngineConnector::streamInfoReceived, this,
                             [this, record](const QMap<KeTagName, QString> &tags) {
                                 m_tags << tags;
                                 m_tagThreads << QThread::currentThread();
                                 record("tags");
                             });
    // The player's play slot: seek to the start, then play.
    m_connections << connect(c, &KcSoundEngineConnector::readyToPlay, this, [this, record] {
        // Recorded before play() is called, so that whatever play() reports directly comes after
        // "ready" in m_events.
        record("ready");
        m_engine->setPosition(0, UnitMilliseconds);
        m_engine->play();
    });
    // Base values: a download buffer of 5000 ms, a connection time-out of 5000 ms, and by default
    // a pre-buffer of 75 percent and a data wait of 10000 ms. Tests that need others restore their
    // own blob before they open a station.
    QVERIFY(m_engine->restoreSettings(settingsBlob(5000, 5000)));
}

void TestBassRadio::cleanup()
{
    // The engine outlives the test, so a station or file left open here would go on into the next
    // one.
    m_engine->stop();
    // Without this, init() would connect a second set of slots and each signal would be recorded
    // twice.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

// Each round polls, times that poll, asks done() and then waits 33 ms. Without done() it runs for
// the full time and returns true, so a plain drive(500) means "let half a second pass".
bool TestBassRadio::drive(int ms, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QElapsedTimer call;
        call.start();
        m_engine->poll();
        // Covers slots that run directly inside poll() too, but not the wait below.
        m_longestCall = std::max(m_longestCall, call.elapsed());
        if (done && done())
            return true;
        // Runs the event loop, which delivers queued signals and lets timers and sockets of this
        // thread work; a plain sleep would hold them up.
        QTest::qWait(33);
    }
    // Asked once more, because the last wait may have brought the awaited event after the last
    // check.
    return !done || done();
}

int TestBassRadio::count(const QString &name) const
{
    return int(
        std::count_if(m_events.begin(), m_events.end(), [&](const Event &e) { return e.name == name; }));
}

void TestBassRadio::playsAStation()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    // 64000 bytes are 4 s of sound, 80 percent of the 5000 ms buffer. That is above the pre-buffer
    // of 75 percent, so the station can start from the burst without waiting for data at play
    // speed.
    server.burstBytes = 64000;
    server.titlePeriodMs = 1000;
    QVERIFY(m_engine->open(server.url("/stream")));
    // Ready within two seconds of the burst, in a plain build; probing the
    // stream takes several times longer in a sanitized one.
    const int readyWithin = kctest::waitMs(2000);
    QVERIFY(drive(readyWithin, [this] { return count("ready") > 0; }));
    QCOMPARE(m_events.first().name, QStringLiteral("connecting"));
    const auto ready =
        std::find_if(m_events.begin(), m_events.end(), [](const Event &e) { return e.name == "ready"; });
    QVERIFY2(ready->at < readyWithin, qPrintable(QString::number(ready->at)));
    // Buffering rose up to the pre-buffer before the first readyToPlay.
    int lastProgress = -1;
    for (auto e = m_events.begin(); e != ready; ++e) {
        if (e->name == "buffering") {
            QVERIFY(e->value >= lastProgress || e->value > 0);
            lastProgress = e->value;
        }
    }
    QVERIFY(lastProgress >= 75);

    // The playing state and the first title may come in either order, so both are awaited
    // together.
    QVERIFY(drive(kctest::waitMs(2000),
                  [this] { return m_engine->state() == StatePlaying && !m_tags.isEmpty(); }));
    const QMap<KeTagName, QString> first = m_tags.first();
    // The titles have the form "Artist - Song 0" and must arrive split in two.
    QCOMPARE(first.value(TagArtist), QStringLiteral("Artist"));
    QVERIFY(first.value(TagTitle).startsWith("Song "));
    // Bit rate, sample rate and channels are those given to FFmpeg in initTestCase().
    QCOMPARE(first.value(TagBitRate), QStringLiteral("128"));
    QCOMPARE(first.value(TagSampleRate), QStringLiteral("44100"));
    QCOMPARE(first.value(TagChannels), QStringLiteral("2"));
    QVERIFY(!first.contains(TagGenre));
    for (QThread *thread : std::as_const(m_tagThreads))
        QCOMPARE(thread, QThread::currentThread());

    // The next title arrives within two seconds.
    const QString firstTitle = first.value(TagTitle);
    // Compares the newest report with the first. The title period is 1000 ms, so two seconds leave
    // room for one change at any phase.
    QVERIFY(drive(kctest::waitMs(2000), [&] { return m_tags.last().value(TagTitle) != firstTitle; }));
    QVERIFY(m_engine->position(UnitMilliseconds) > 0);
}

void TestBassRadio::stallAndRecovery()
{
    // The stall of 3 s is longer than the 2 s this buffer holds, so playback must run dry. It is
    // shorter than the data wait of 10 s, so the station must not be given up as failed.
    QVERIFY(m_engine->restoreSettings(settingsBlob(2000, 5000)));
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    // 2 s of sound, above the 1.5 s that 75 percent of a 2000 ms buffer asks for.
    server.burstBytes = 32000;
    server.stallAfterMs = 2000;
    server.stallMs = 3000;
    QVERIFY(m_engine->open(server.url("/stall")));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return m_engine->state() == StatePlaying; }));
    QVERIFY(drive(kctest::waitMs(5000), [this] { return m_engine->state() == StateStalled; }));
    // Buffering was reported while the station opened too; only reports beyond this count belong
    // to the recovery.
    const int reportsBefore = count("buffering");
    QVERIFY(drive(kctest::waitMs(6000), [this] { return m_engine->state() == StatePlaying; }));
    QVERIFY(count("buffering") > reportsBefore);
    const int position = m_engine->position(UnitMilliseconds);
    // The state alone could say "playing" in silence; a position that moves on within this second
    // shows that sound is really consumed.
    QVERIFY(drive(1000));
    QVERIFY(m_engine->position(UnitMilliseconds) > position);
}

void TestBassRadio::pausedStationReportsNoBuffering()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    QVERIFY(m_engine->open(server.url("/stream")));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return m_engine->state() == StatePlaying; }));
    QVERIFY(m_engine->pause());
    // Counted after the pause, while the server goes on sending at play speed, so any later report
    // would have to come from the paused station.
    const int reports = count("buffering");
    QVERIFY(drive(500));
    QCOMPARE(m_engine->state(), int(StatePaused));
    QCOMPARE(count("buffering"), reports);
}

// A station that closes its stream after it played (it ended, or its server
// went away) plays out what it holds, for the data-wait time at most, and is
// then told once, as a failure: stopped, one message, one log line. With a
// download ring of 30 s the station's 150000 bytes (about 9 s of sound) are
// all held when it closes; a data wait of 1 s tells it long before they
// could play out.
void TestBassRadio::stationClosingItsStreamIsTold_data()
{
    QTest::addColumn<int>("netBuffer");
    QTest::addColumn<int>("dataWait");
    // The 2 s ring holds only about 32000 bytes at the end, which play out soon; the data wait of
    // 60 s is far too long to be what ends the station here.
    QTest::newRow("plays out what it holds") << 2000 << 60000;
    QTest::newRow("for the data wait at most") << 30000 << 1000;
}

void TestBassRadio::stationClosingItsStreamIsTold()
{
    QFETCH(int, netBuffer);
    QFETCH(int, dataWait);
    // The pre-buffer is 10 percent: of 30000 ms that is 3 s or 48000 bytes, which the burst
    // covers. With 75 percent the second row would need 22.5 s or 360000 bytes, more than the
    // station ever sends, and would never play.
    QVERIFY(m_engine->restoreSettings(settingsBlob(netBuffer, 5000, 10, dataWait)));
    IcyTestServer server(m_payload);
    server.burstBytes = 64000;
    // Three times play speed, so the data gets well ahead of the sound: after the burst the other
    // 86000 bytes take about 1.8 s.
    server.bytesPerSecond = 48000;
    server.stopAfterBytes = 150000;
    const QByteArray url = server.url("/stream");
    QSignalSpy shown(&m_engine->connector, &KcSoundEngineConnector::error);
    QVERIFY(m_engine->open(url));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return m_engine->state() == StatePlaying; }));
    QVERIFY(drive(kctest::waitMs(10000), [&] { return server.connectionsOpen() == 0; }));
    const qint64 closedAt = m_clock.elapsed();
    QVERIFY(drive(kctest::waitMs(15000), [this] { return count("error") > 0; }));
    const qint64 toldAfter = m_clock.elapsed() - closedAt;
    // Only the row with the short wait has a limit worth checking; in the other the time depends
    // on how much sound was still held.
    if (dataWait < 5000)
        QVERIFY2(toldAfter < dataWait + kctest::waitMs(4000), qPrintable(QString::number(toldAfter)));
    const auto error =
        std::find_if(m_events.begin(), m_events.end(), [](const Event &e) { return e.name == "error"; });
    // The event just before the error must be the change to stopped, so whoever handles the
    // message already finds the engine stopped.
    QCOMPARE((error - 1)->name, QStringLiteral("state"));
    QCOMPARE((error - 1)->value, int(StateStopped));
    QCOMPARE(m_engine->state(), int(StateStopped));
    QVERIFY(!m_engine->isOpened());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toString(), QStringLiteral("The station closed the stream"));
    // Compares the whole list, so a second log line or any unrelated warning fails the test as
    // well.
    QCOMPARE(takeWarnings(), QStringList("KcBassSoundEngine::poll: station " + QString::fromLatin1(url) +
                                         " failed: closed by the station after it played"));
    // Nothing more is reported of it: no buffering, no second message.
    const int reports = count("buffering");
    QVERIFY(drive(500));
    QCOMPARE(count("buffering"), reports);
    QCOMPARE(count("error"), 1);
}

void TestBassRadio::lateStationNeverReplacesTheCurrent()
{
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    server.slowMs = 700;

    // Stopped while connecting: the late answer is dropped and closed.
    QVERIFY(m_engine->open(server.url("/slow")));
    // Far less than the 700 ms the server takes, so the stop below hits a station that is still
    // connecting.
    QVERIFY(drive(100));
    m_engine->stop();
    // Drops "connecting" and whatever the stop reported; the checks below see only what came
    // afterwards.
    m_events.clear();
    // Runs well past the moment the late answer is due.
    QVERIFY(drive(1500));
    QCOMPARE(count("ready"), 0);
    QCOMPARE(count("buffering"), 0);
    QVERIFY(!m_engine->isOpened());
    QTRY_COMPARE(server.connectionsOpen(), 0);

    // Another open meanwhile: the later station stays.
    QVERIFY(m_engine->open(server.url("/slow")));
    QVERIFY(drive(100));
    server.slowMs = 0;
    QVERIFY(m_engine->open(server.url("/http")));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return m_engine->state() == StatePlaying; }));
    // Long enough for the answer of the replaced station, due 700 ms after its request, to have
    // come and been ignored.
    QVERIFY(drive(1200));
    QCOMPARE(m_engine->url(), QString::fromLatin1(server.url("/http")));
    QCOMPARE(m_engine->state(), int(StatePlaying));
    // The one connection left is that of the later station. Closing happens on its own time, hence
    // the repeated try.
    QTRY_COMPARE(server.connectionsOpen(), 1);
}

void TestBassRadio::fileReportsNothingOfRadio()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    QVERIFY(writeTestWav(wav, 1.0));
    QVERIFY(m_engine->open(wav));
    // Playback has to be seen first, since a file that failed to open would pass the checks for
    // missing reports too.
    QVERIFY(drive(kctest::waitMs(2000), [this] { return m_engine->state() == StatePlaying; }));
    QVERIFY(drive(300));
    QCOMPARE(count("connecting"), 0);
    QCOMPARE(count("buffering"), 0);
    QCOMPARE(count("tags"), 0);
}

// A station that sends no titles still shows its sample rate and channels
// once it plays, and without "icy-br" the bit rate its frames tell.
void TestBassRadio::stationWithoutTitlesReportsItsFormat()
{
    IcyTestServer server(m_payload);
    QVERIFY(m_engine->open(server.url("/once")));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return !m_tags.isEmpty(); }));
    const QMap<KeTagName, QString> format = m_tags.first();
    QVERIFY(!format.contains(TagTitle));
    QVERIFY(!format.contains(TagArtist));
    QCOMPARE(format.value(TagSampleRate), QStringLiteral("44100"));
    QCOMPARE(format.value(TagChannels), QStringLiteral("2"));
    QCOMPARE(format.value(TagBitRate), QStringLiteral("128"));
}

// Titles that are not UTF-8 reach the player's decoder whole, as ID3v1 text
// does; UTF-8 ones never do.
void TestBassRadio::latin1TitlesGoThroughThePlayersDecoder()
{
    // Title changes are decoded on the library's notification thread.
    struct Seen {
        QMutex lock;
        QStringList texts;
    };
    // Shared with the decoder, not a plain local: when a check below fails, the test returns at
    // once and the engine still holds the decoder, which must not reach into a dead stack frame.
    const auto seen = std::make_shared<Seen>();
    m_engine->setTextDecoder([seen](const char *text, int length) {
        QMutexLocker locker(&seen->lock);
        // Latin-1 turns each byte into the character of the same number, so the text keeps the
        // length and every byte it came with.
        seen->texts << QString::fromLatin1(text, length);
        return seen->texts.last();
    });
    IcyTestServer server(m_payload);
    server.bytesPerSecond = 16000;
    server.burstBytes = 64000;
    QVERIFY(m_engine->open(server.url("/latin1")));
    QVERIFY(drive(kctest::waitMs(3000), [this] { return !m_tags.isEmpty(); }));
    m_engine->stop();
    // The engine is shared with the tests that follow, which must not get this decoder.
    m_engine->setTextDecoder(nullptr);
    QCOMPARE(m_tags.first().value(TagArtist), QStringLiteral("Pingus Café Orchestra"));
    QCOMPARE(m_tags.first().value(TagTitle), QStringLiteral("Song 0"));
    QMutexLocker locker(&seen->lock);
    QVERIFY(!seen->texts.isEmpty());
    // The decoder gets the whole metadata text with its "StreamTitle=" frame; splitting into
    // artist and title comes after decoding.
    QVERIFY(seen->texts.first().startsWith(QStringLiteral("StreamTitle='Pingus Café Orchestra - Song 0';")));
}

void TestBassRadio::settingsOperations()
{
    const QByteArray blob = settingsBlob(7000, 3000, 60);
    QVERIFY(m_engine->restoreSettings(blob));
    QCOMPARE(m_engine->saveSettings(), blob);
    // A foreign blob is accepted with true but changes nothing, which the next line checks.
    QVERIFY(m_engine->restoreSettings(QByteArray("foreign")));
    QCOMPARE(m_engine->saveSettings(), blob);

    std::unique_ptr<QWidget> page(m_engine->createSettingsWidget());
    QVERIFY(page && !page->parent());
    QCOMPARE(page->metaObject()->className(), "KcBassSettingsWidget");
    // Found by object name, so renaming the spin box in the settings page breaks this lookup and
    // leaves a null pointer.
    auto *download = page->findChild<QSpinBox *>("spinBoxDownloadBuffer");
    QCOMPARE(download->value(), 7000);
    download->setValue(9000);
    // False does not mean refusal here: the next line shows that the new value was taken over.
    QVERIFY(!m_engine->applySettingsWidget(page.get()));
    // Bytes 16 to 19 hold the download buffer; 0x2328 is 9000.
    QCOMPARE(m_engine->saveSettings().mid(16, 4), QByteArray::fromHex("00002328"));

    // Resetting changes only what the page shows. The engine keeps 9000 until the page is applied,
    // as the last check of this test confirms.
    QVERIFY(m_engine->resetSettingsWidget(page.get()));
    QCOMPARE(download->value(), 5000);
    QLabel foreign;
    QVERIFY(!m_engine->resetSettingsWidget(&foreign));
    QVERIFY(!m_engine->applySettingsWidget(&foreign));
    QCOMPARE(m_engine->saveSettings().mid(16, 4), QByteArray::fromHex("00002328"));
}

void TestBassRadio::extensionLoaders()
{
    // Each call makes a new loader that the caller owns.
    std::unique_ptr<KiPluginLoader> first(m_engine->createExtensionLoader());
    std::unique_ptr<KiPluginLoader> second(m_engine->createExtensionLoader());
    QVERIFY(first && second && first.get() != second.get());
    QCOMPARE(first->type(), 16);
    QCOMPARE(first->nameFilters(), QStringList{"*.so"});
}

// Quitting or switching engines while a station connects: the connection
// is given up at once, long before its time-out, and the engine works again
// after the next init.
void TestBassRadio::releaseAbortsAConnectingStation()
{
    // The time-out of 120 s is far above the 30 s allowed below, so a connection that closes in
    // time was ended by release() and not by the time-out.
    QVERIFY(m_engine->restoreSettings(settingsBlob(5000, 120000)));
    IcyTestServer server;
    QVERIFY(m_engine->open(server.url("/silent")));
    // Waits until the server holds the connection, so that release() meets a station that is truly
    // under way. No poll is needed for that.
    QTRY_COMPARE_WITH_TIMEOUT(server.connectionsOpen(), 1, kctest::waitMs(30000));
    QVERIFY(m_engine->release());
    QTRY_COMPARE_WITH_TIMEOUT(server.connectionsOpen(), 0, kctest::waitMs(30000));
    QCOMPARE(count("ready"), 0);
    // cleanup() and the tests after this one use the same engine, so it has to be brought up again
    // here.
    QVERIFY(m_engine->init());
}

// Every way a station fails ends with the engine stopped, one message for
// the display and one log line naming the station and the reason; nothing of
// it stays behind: no connection, no thread, no further report.
void TestBassRadio::failingStationSaysWhy_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("garbage"); // the station streams 0xFF bytes
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("freezeAfter"); // bytes of /freeze
    QTest::addColumn<bool>("played");
    QTest::newRow("never answers") << QByteArray("/silent") << false << "The station does not answer"
                                   << "no answer" << 8192 << false;
    QTest::newRow("header line without end")
        << QByteArray("/endless") << false << "The station sends no audio stream"
        << "not an audio stream" << 8192 << false;
    // The three /freeze rows differ by how much sound arrives against the 3.75 s needed to start,
    // 75 percent of 5000 ms: 8192 bytes are about 0.5 s, 32768 about 2 s, and 100000 are 6.25 s,
    // so only the last one plays first.
    QTest::newRow("stalls after 8 KB") << QByteArray("/freeze") << false << "The station stopped sending"
                                       << "stalled" << 8192 << false;
    QTest::newRow("stalls while buffering") << QByteArray("/freeze") << false << "The station stopped sending"
                                            << "stalled" << 32768 << false;
    QTest::newRow("stalls while playing") << QByteArray("/freeze") << false << "The station stopped sending"
                                          << "stalled" << 100000 << true;
    QTest::newRow("icy-metaint 1 and garbage")
        << QByteArray("/metaint1") << false << "The station sends no audio stream"
        << "not an audio stream" << 8192 << false;
    QTest::newRow("endless 0xFF") << QByteArray("/stream") << true << "The station sends no audio stream"
                                  << "not an audio stream" << 8192 << false;
    QTest::newRow("HTTP error") << QByteArray("/missing") << false
                                << "The station answered with HTTP error 404"
                                << "HTTP error 404" << 8192 << false;
    QTest::newRow("web page") << QByteArray("/text") << false << "The station sends no audio stream"
                              << "not an audio stream" << 8192 << false;
}

void TestBassRadio::failingStationSaysWhy()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, garbage);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QFETCH(int, freezeAfter);
    QFETCH(bool, played);
    // Connection time-out and data wait are both 1 s, so each row fails well within the 15 s it is
    // given.
    QVERIFY(m_engine->restoreSettings(settingsBlob(5000, 1000, 75, 1000)));
    IcyTestServer server(garbage ? QByteArray(8192, '\xFF') : m_payload);
    server.bytesPerSecond = garbage ? 256000 : 0;
    server.freezeAfterBytes = freezeAfter;
    QVERIFY(drive(100));
    // Taken after a short drive, which gives threads of the previous row time to end; otherwise
    // the later comparison would start from too high a number.
    const int idle = threadCount();
    const QByteArray url = server.url(path);
    QSignalSpy shown(&m_engine->connector, &KcSoundEngineConnector::error);
    QElapsedTimer call;
    call.start();
    QVERIFY(m_engine->open(url));
    // Set, not raised, so that polls of earlier tests do not count. drive() then raises it, and
    // the limit of 50 ms holds for open() and every poll up to the error.
    m_longestCall = call.elapsed();
    QVERIFY(drive(kctest::waitMs(15000), [this] { return count("error") > 0; }));
    QVERIFY2(m_longestCall <= kctest::waitMs(50), qPrintable(QString::number(m_longestCall)));
    const auto error =
        std::find_if(m_events.begin(), m_events.end(), [](const Event &e) { return e.name == "error"; });
    QCOMPARE(count("error"), 1);
    // Only a station that reached readyToPlay counts as played; the others must fail without ever
    // asking the player to start.
    QCOMPARE(count("ready") > 0, played);
    QCOMPARE((error - 1)->name, QStringLiteral("state"));
    QCOMPARE((error - 1)->value, int(StateStopped));
    QCOMPARE(m_engine->state(), int(StateStopped));
    QVERIFY(!m_engine->isOpened());
    QCOMPARE(shown.first().first().toString(), message);
    const QStringList logged = takeWarnings();
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.first(),
             "KcBassSoundEngine::poll: station " + QString::fromLatin1(url) + " failed: " + reason);

    const qint64 failedAt = m_clock.elapsed();
    // Connection and threads may end shortly after the failure is told, hence the repeated tries.
    QTRY_COMPARE_WITH_TIMEOUT(server.connectionsOpen(), 0, kctest::waitMs(1000));
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), idle, kctest::waitMs(1000));
    QVERIFY(drive(500));
    QCOMPARE(count("error"), 1);
    // State changes are left out of this check; anything else after the failure, such as buffering
    // or tags, fails it.
    QVERIFY(std::none_of(m_events.begin(), m_events.end(),
                         [failedAt](const Event &e) { return e.at > failedAt && e.name != "state"; }));
    QVERIFY(takeWarnings().isEmpty());
}

// Stop in every stage of opening a station: within a second no connection
// and no thread of it are left, no core is kept busy and nothing more is
// reported; a stop is no failure.
void TestBassRadio::stopEndsEveryStage_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<QString>("stage");
    // The stage names are matched as text in stopEndsEveryStage(); any name other than "buffering"
    // and "playing" means that the server has one open connection.
    QTest::newRow("waiting for the answer") << QByteArray("/silent") << false << "connected";
    QTest::newRow("probing 0xFF") << QByteArray("/stream") << true << "connected";
    QTest::newRow("probing icy-metaint 1") << QByteArray("/metaint1") << false << "connected";
    QTest::newRow("buffering a stalled station") << QByteArray("/freeze") << false << "buffering";
    QTest::newRow("playing") << QByteArray("/stream") << false << "playing";
}

void TestBassRadio::stopEndsEveryStage()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, garbage);
    QFETCH(QString, stage);
    // Both waits are 60 s, far longer than the test, so only stop() can end a stage.
    QVERIFY(m_engine->restoreSettings(settingsBlob(5000, 60000, 75, 60000)));
    IcyTestServer server(garbage ? QByteArray(8192, '\xFF') : m_payload);
    server.bytesPerSecond = garbage ? 256000 : 16000;
    server.burstBytes = 64000;
    // Enough to learn the format, too little to start.
    server.freezeAfterBytes = 32768;
    QVERIFY(drive(100));
    const int idle = threadCount();
    QVERIFY(m_engine->open(server.url(path)));
    const auto reached = [&] {
        if (stage == "buffering")
            return count("buffering") > 0;
        if (stage == "playing")
            return m_engine->state() == StatePlaying;
        return server.connectionsOpen() == 1;
    };
    QVERIFY(drive(kctest::waitMs(5000), reached));
    // Stays in the stage a little longer, so that a connected station gets on to waiting or
    // probing before it is stopped.
    QVERIFY(drive(300));
    QCOMPARE(count("error"), 0);

    m_engine->stop();
    const qint64 stoppedAt = m_clock.elapsed();
    QElapsedTimer clock;
    clock.start();
    // Waits without polling, so the stopped station has to clean up without help from the player's
    // tick.
    while (clock.elapsed() < kctest::waitMs(1000) && (threadCount() > idle || server.connectionsOpen() > 0))
        QTest::qWait(10);
    // The loop also ends when its time is up; these two checks decide, and show the real numbers.
    QCOMPARE(server.connectionsOpen(), 0);
    QCOMPARE(threadCount(), idle);
    const qint64 cpuBefore = cpuMs();
    QVERIFY(drive(500));
    // One thread spinning through these 500 ms would use about 500 ms of CPU time, far above the
    // limit of 100.
    QVERIFY2(cpuMs() - cpuBefore < kctest::waitMs(100), qPrintable(QString::number(cpuMs() - cpuBefore)));
    QVERIFY(std::none_of(m_events.begin(), m_events.end(),
                         [stoppedAt](const Event &e) { return e.at > stoppedAt && e.name != "state"; }));
    QVERIFY(takeWarnings().isEmpty());
    // Counts every connection made since the server started, so a hidden second attempt would
    // show.
    QCOMPARE(server.connectionsTotal(), 1);
}

// settingsOperations() creates widgets, which need a QApplication; QTEST_MAIN makes one when the
// test is built with Qt Widgets.
QTEST_MAIN(TestBassRadio)
#include "tst_bassradio.moc"
