// The audio library on the silent device: devices, stream creation errors,
// playback clock and end of stream, seek, the DSP chain, volume and pan
// (through the silent device's tap), channel data.

#include "platform/audio/kcaudio.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testwavfile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// Written by the audio thread alone, read by the test once `recorded` says so.
struct CallLog {
    std::array<int, 8> order{};
    std::atomic<int> recorded{0};
    std::atomic<int> calls{0};
};

struct Tagged {
    CallLog *log;
    int tag;
};

void recordCall(HDSP, DWORD, void *, DWORD, void *user)
{
    auto *tagged = static_cast<Tagged *>(user);
    const int at = tagged->log->recorded.load(std::memory_order_relaxed);
    if (at < int(tagged->log->order.size())) {
        tagged->log->order[std::size_t(at)] = tagged->tag;
        tagged->log->recorded.store(at + 1, std::memory_order_release);
    }
    ++tagged->log->calls;
}

void countCall(HDSP, DWORD, void *, DWORD, void *user)
{
    ++*static_cast<std::atomic<int> *>(user);
}

void constantLevel(HDSP, DWORD, void *buffer, DWORD length, void *)
{
    auto *samples = static_cast<float *>(buffer);
    for (DWORD i = 0; i < length / sizeof(float); ++i)
        samples[i] = 0.25f;
}

struct SlowBlock {
    std::atomic<bool> armed{false};
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};
};

// Stands for a block whose file read hangs: once armed, it waits until the
// test releases it, or long enough for a call that waited for it to show.
void slowOnce(HDSP, DWORD, void *, DWORD, void *user)
{
    auto *slow = static_cast<SlowBlock *>(user);
    if (!slow->armed.exchange(false))
        return;
    slow->inside = true;
    const QDeadlineTimer giveUp(kctest::waitMs(5000));
    while (!slow->released && !giveUp.hasExpired())
        QThread::msleep(1);
    slow->inside = false;
}

double seconds(HSTREAM stream)
{
    return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
}

// A long stream whose mixer hangs in a block until the test releases it;
// on the way out the block is released and the stream stopped.
struct StalledStream {
    explicit StalledStream(const QString &path)
        : stream(BASS_StreamCreateFile(0, path.toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE))
    {
    }
    ~StalledStream()
    {
        slow.released = true;
        BASS_ChannelStop(stream);
    }
    StalledStream(const StalledStream &) = delete;
    StalledStream &operator=(const StalledStream &) = delete;

    // Plays until the mixer hangs in the block; false when it never got there.
    bool start()
    {
        if (!stream || !BASS_ChannelSetDSP(stream, &slowOnce, &slow, 0) || !BASS_ChannelPlay(stream, 0))
            return false;
        if (!QTest::qWaitFor([this] { return BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0; },
                             kctest::waitMs(5000)))
            return false;
        slow.armed = true;
        return QTest::qWaitFor([this] { return slow.inside.load(); }, kctest::waitMs(5000));
    }

    SlowBlock slow;
    const HSTREAM stream;
};
} // namespace

class TestKcAudioLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void devicesAndInit();
    void createErrors_data();
    void createErrors();
    void infoAndLength();
    void unicodeFileName();
    void playsOnTheClockAndFreesAtTheEnd();
    void pauseFreezesAndSeekMoves();
    void resumeAfterALongPauseKeepsTime();
    void nonAutofreeStreamStaysAtItsEnd();
    void chainOrderAndRemoval();
    void chainChangesAreHeardQuickly();
    void positionDoesNotWaitForASlowBlock();
    void playsOnAtPaceAfterAStall();
    void volumeSlideAndPanReachTheDevice();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    std::vector<std::int16_t> tapSamples() const;

    QTemporaryDir m_dir;
};

void TestKcAudioLibrary::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("KC_AUDIO_TAP", file("tap.wav").toUtf8());
    QVERIFY(writeTestWav(file("tone.wav"), 0.5));
    QVERIFY(writeTestWav(file("long.wav"), 3.9));
    QVERIFY(writeTestWav(file("level.wav"), 1.5, 44100, 2, 0.0, 0.5));
}

void TestKcAudioLibrary::cleanupTestCase()
{
    BASS_Free();
}

void TestKcAudioLibrary::devicesAndInit()
{
    BASS_DEVICEINFO info{};
    QVERIFY(BASS_GetDeviceInfo(0, &info));
    QCOMPARE(QString::fromUtf8(info.name), QStringLiteral("No sound"));
    QVERIFY(info.flags & BASS_DEVICE_ENABLED);
    QVERIFY(!BASS_GetDeviceInfo(1, &info)); // headless: no SDL devices
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);

    QVERIFY(!BASS_StreamCreateFile(0, file("tone.wav").toUtf8().constData(), 0, 0, 0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    QVERIFY(!BASS_Free());
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    QCOMPARE(BASS_GetDevice(), DWORD(-1));

    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), BASS_OK);
    QCOMPARE(BASS_GetDevice(), DWORD(0));
    QVERIFY(!BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    QVERIFY(!BASS_SetDevice(1));
    QVERIFY(BASS_SetDevice(0));

    // The error code belongs to the calling thread.
    int otherThreadCode = -2;
    std::thread thread([&] {
        BASS_StreamCreateFile(0, "/nonexistent/file.wav", 0, 0, 0);
        otherThreadCode = BASS_ErrorGetCode();
    });
    thread.join();
    QCOMPARE(otherThreadCode, BASS_ERROR_FILEOPEN);
    QCOMPARE(BASS_ErrorGetCode(), BASS_OK);

    QVERIFY(!BASS_SetConfig(BASS_CONFIG_DEV_BUFFER, 0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    QCOMPARE(BASS_GetConfig(BASS_CONFIG_DEV_BUFFER), DWORD(40));
    QCOMPARE(BASS_GetConfig(BASS_CONFIG_NET_PREBUF), DWORD(75));
}

void TestKcAudioLibrary::createErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << "missing.wav" << QByteArray() << BASS_ERROR_FILEOPEN;
    QTest::newRow("directory") << "folder.mp3" << QByteArray() << BASS_ERROR_FILEOPEN;
    QTest::newRow("empty") << "empty.mp3" << QByteArray("") << BASS_ERROR_FILEFORM;
    QTest::newRow("text") << "text.mp3" << QByteArray("This is not audio at all.\n").repeated(40)
                          << BASS_ERROR_FILEFORM;
    QByteArray noise(64 * 1024, 0);
    quint32 seed = 12345;
    for (char &byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    QTest::newRow("random bytes") << "noise.bin" << noise << BASS_ERROR_FILEFORM;
    // A WAVE header claiming 469 MHz once made opening build a filter for
    // minutes.
    QByteArray absurdRate = QByteArray::fromHex("52494646340000005741564566"
                                                "6d74201000000001000100"
                                                "44ac001c8858012002001000"
                                                "6461746110000000");
    absurdRate.append(16, '\0');
    QTest::newRow("absurd sample rate") << "absurd.wav" << absurdRate << BASS_ERROR_FILEFORM;
}

void TestKcAudioLibrary::createErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    const QString path = file(name);
    if (name.startsWith("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (!name.startsWith("missing")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    QCOMPARE(BASS_StreamCreateFile(0, path.toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE), HSTREAM(0));
    QCOMPARE(BASS_ErrorGetCode(), code);
}

void TestKcAudioLibrary::infoAndLength()
{
    const HSTREAM stream = BASS_StreamCreateFile(0, file("long.wav").toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream);
    BASS_CHANNELINFO info{};
    QVERIFY(BASS_ChannelGetInfo(stream, &info));
    QCOMPARE(info.freq, DWORD(44100));
    QCOMPARE(info.chans, DWORD(2));
    QCOMPARE(info.origres, DWORD(16));
    float kbps = 0.0f;
    QVERIFY(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_BITRATE, &kbps));
    QCOMPARE(kbps, 1411.0f); // 44100 Hz * 2 channels * 16 bits
    QVERIFY(!BASS_ChannelSetAttribute(stream, BASS_ATTRIB_BITRATE, 64.0f));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    const QWORD length = BASS_ChannelGetLength(stream, BASS_POS_BYTE);
    QCOMPARE(length, QWORD(171990) * 4);
    QCOMPARE(int(BASS_ChannelBytes2Seconds(stream, length)), 3);
    QCOMPARE(BASS_ChannelSeconds2Bytes(stream, 1.00001), QWORD(44100 * 4));
    QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(0));
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    QVERIFY(BASS_StreamFree(stream));
    QVERIFY(!BASS_StreamFree(stream));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    QCOMPARE(BASS_ChannelGetLength(stream, BASS_POS_BYTE), QWORD(-1));
    QVERIFY(BASS_ChannelBytes2Seconds(stream, 0) < 0);
    QVERIFY(!BASS_ChannelGetInfo(stream, &info));
}

void TestKcAudioLibrary::unicodeFileName()
{
    const QString path = file(QString::fromUtf8("Пісня ♫ 歌.wav"));
    QVERIFY(QFile::copy(file("tone.wav"), path));
    const HSTREAM stream = BASS_StreamCreateFile(0, path.utf16(), 0, 0, BASS_UNICODE);
    QVERIFY(stream);
    QVERIFY(BASS_StreamFree(stream));
}

void TestKcAudioLibrary::playsOnTheClockAndFreesAtTheEnd()
{
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("tone.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    QTest::qWait(250);
    // The silent device plays on a real-time clock: never ahead of it, and
    // the half second ends no sooner than half a second after the start.
    const double halfway = seconds(stream);
    const double wall = timer.elapsed() / 1000.0;
    QVERIFY2(halfway < wall + 0.05, qPrintable(QStringLiteral("%1 s in %2 s").arg(halfway).arg(wall)));
    QTRY_VERIFY_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) == QWORD(-1),
                             kctest::waitMs(30000));
    const qint64 ended = timer.elapsed();
    QVERIFY2(ended >= 450, qPrintable(QString::number(ended)));
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    QVERIFY(BASS_ChannelBytes2Seconds(stream, 0) < 0);
    QVERIFY(!BASS_ChannelPlay(stream, 0));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    float data[64];
    QCOMPARE(BASS_ChannelGetData(stream, data, sizeof data | BASS_DATA_FLOAT), DWORD(-1));
}

void TestKcAudioLibrary::pauseFreezesAndSeekMoves()
{
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("long.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    QVERIFY(!BASS_ChannelPause(stream));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOPLAY);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    const auto stop = qScopeGuard([stream] { BASS_ChannelStop(stream); });
    QTest::qWait(200);
    QVERIFY(BASS_ChannelPause(stream));
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PAUSED);
    const QWORD paused = BASS_ChannelGetPosition(stream, BASS_POS_BYTE);
    QTest::qWait(150);
    QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), paused);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_VERIFY(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > paused);

    // From the new place on, never faster than the clock (a loaded machine
    // may make it slower).
    QElapsedTimer sinceSeek;
    sinceSeek.start();
    QVERIFY(BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, 3.0), BASS_POS_BYTE));
    const auto movedOn = [&] { return seconds(stream) - 3.0; };
    QVERIFY(movedOn() > -0.001 && movedOn() < sinceSeek.elapsed() / 1000.0 + 0.06);
    QVERIFY(
        !BASS_ChannelSetPosition(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE) + 4, BASS_POS_BYTE));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
    QTRY_VERIFY(movedOn() > 0.15);
    QVERIFY2(movedOn() < sinceSeek.elapsed() / 1000.0 + 0.15, qPrintable(QString::number(movedOn())));
    QVERIFY(BASS_ChannelStop(stream)); // AUTOFREE: freed at once
    QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(-1));
}

void TestKcAudioLibrary::resumeAfterALongPauseKeepsTime()
{
    // With nothing playing the mixer sleeps and the silent device's clock
    // stands; play must wake the one and restart the other, so the position
    // goes on from where the device stopped instead of leaping over the pause.
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("long.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    const auto stop = qScopeGuard([stream] { BASS_ChannelStop(stream); });
    QTest::qWait(200);
    QVERIFY(BASS_ChannelPause(stream));
    QTest::qWait(500);
    const double paused = seconds(stream);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTest::qWait(200);
    QTRY_VERIFY(seconds(stream) > paused);
    const double played = seconds(stream) - paused;
    const double elapsed = timer.elapsed() / 1000.0;
    // The queue that was mixed before the pause played out during it (up to
    // 0.1 s); the pause itself must not count. A loaded machine may play
    // less than the clock, never more.
    QVERIFY2(played < elapsed + 0.15, qPrintable(QStringLiteral("%1 s in %2 s").arg(played).arg(elapsed)));
    QVERIFY(BASS_ChannelStop(stream));
}

void TestKcAudioLibrary::nonAutofreeStreamStaysAtItsEnd()
{
    const HSTREAM stream = BASS_StreamCreateFile(0, file("tone.wav").toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_COMPARE_WITH_TIMEOUT(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED, kctest::waitMs(10000));
    QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), BASS_ChannelGetLength(stream, BASS_POS_BYTE));
    QVERIFY(BASS_StreamFree(stream));
}

void TestKcAudioLibrary::chainOrderAndRemoval()
{
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("long.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    const HSTREAM other = BASS_StreamCreateFile(0, file("tone.wav").toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream && other);
    CallLog log;
    Tagged low{&log, 1}, firstTie{&log, 2}, secondTie{&log, 3}, high{&log, 4};
    const HDSP lowDsp = BASS_ChannelSetDSP(stream, &recordCall, &low, -5);
    const HDSP tie1 = BASS_ChannelSetDSP(stream, &recordCall, &firstTie, 1);
    const HDSP tie2 = BASS_ChannelSetDSP(stream, &recordCall, &secondTie, 1);
    const HDSP highDsp = BASS_ChannelSetDSP(stream, &recordCall, &high, 10);
    QVERIFY(lowDsp && tie1 && tie2 && highDsp);
    QCOMPARE(QSet<HDSP>({lowDsp, tie1, tie2, highDsp}).size(), 4);
    QVERIFY(!BASS_ChannelRemoveDSP(other, tie1)); // not on that channel
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_VERIFY(log.recorded.load(std::memory_order_acquire) >= 4);
    QCOMPARE(std::vector<int>(log.order.begin(), log.order.begin() + 4), (std::vector<int>{4, 2, 3, 1}));

    std::atomic<int> counted{0};
    const HDSP counter = BASS_ChannelSetDSP(stream, &countCall, &counted, 0);
    QTRY_VERIFY(counted > 0);
    QVERIFY(BASS_ChannelRemoveDSP(stream, counter));
    const int afterRemoval = counted;
    QTest::qWait(100);
    QCOMPARE(counted.load(), afterRemoval);
    QVERIFY(!BASS_ChannelRemoveDSP(stream, counter));

    QVERIFY(BASS_ChannelStop(stream));
    const int afterStop = log.calls;
    QTest::qWait(60);
    QCOMPARE(log.calls.load(), afterStop);
    QVERIFY(BASS_StreamFree(other));
    // A freed handle stays dead: no later stream answers to it.
    const HSTREAM next = BASS_StreamCreateFile(0, file("tone.wav").toUtf8().constData(), 0, 0, 0);
    QVERIFY(next > highDsp && next != stream);
    QVERIFY(BASS_StreamFree(next));
}

void TestKcAudioLibrary::chainChangesAreHeardQuickly()
{
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("long.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    float data[256];
    QCOMPARE(BASS_ChannelGetData(stream, data, sizeof data | BASS_DATA_FLOAT), DWORD(0));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    auto stop = qScopeGuard([stream] { BASS_ChannelStop(stream); });
    QTRY_COMPARE_WITH_TIMEOUT(BASS_ChannelGetData(stream, data, sizeof data | BASS_DATA_FLOAT),
                              DWORD(sizeof data), kctest::waitMs(10000));
    float peak = 0;
    for (float v : data)
        peak = std::max(peak, std::abs(v));
    QVERIFY(peak > 0.3f && peak < 0.55f);                             // the 0.5 sine, pre-volume
    QVERIFY(BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 0.1f)); // data is pre-volume

    // Counted in the stream's own time, which a loaded machine slows down
    // with everything else: the change is heard once the device's queue and
    // a mixer block or two have played, whenever this thread looks.
    const double before = seconds(stream);
    QVERIFY(BASS_ChannelSetDSP(stream, &constantLevel, nullptr, 0));
    auto allConstant = [&] {
        std::int16_t samples[128];
        if (BASS_ChannelGetData(stream, samples, sizeof samples) != sizeof samples)
            return false;
        return std::all_of(std::begin(samples), std::end(samples), [](std::int16_t v) { return v == 8192; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allConstant(), kctest::waitMs(10000));
    // The last second heard ends with the change: where it begins there is
    // when it was first heard.
    BASS_CHANNELINFO info{};
    QVERIFY(BASS_ChannelGetInfo(stream, &info));
    const int channels = int(info.chans);
    std::vector<float> window(std::size_t(info.freq) * channels);
    const DWORD got =
        BASS_ChannelGetData(stream, window.data(), DWORD(window.size() * sizeof(float)) | BASS_DATA_FLOAT);
    const double after = seconds(stream);
    QVERIFY(got != DWORD(-1));
    const int frames = int(got / sizeof(float)) / channels;
    int changedAt = frames;
    while (changedAt > 0 &&
           std::all_of(window.begin() + (changedAt - 1) * channels, window.begin() + changedAt * channels,
                       [](float v) { return v == 0.25f; }))
        --changedAt;
    QVERIFY2(changedAt > 0, "the change was heard over a second before the test looked");
    const double heard = after - double(frames - changedAt) / info.freq - before;
    QVERIFY2(heard < 0.3, qPrintable(QStringLiteral("heard %1 s after the change").arg(heard)));
    stop.dismiss();
    QVERIFY(BASS_ChannelStop(stream));
}

void TestKcAudioLibrary::positionDoesNotWaitForASlowBlock()
{
    StalledStream stalled(file("long.wav"));
    QVERIFY(stalled.start());
    const HSTREAM stream = stalled.stream;
    SlowBlock &slow = stalled.slow;
    // Answered while the block hangs: a call that waited for it would come
    // back only once the block gave up.
    QVERIFY(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0);
    QVERIFY(BASS_ChannelGetLength(stream, BASS_POS_BYTE) > 0);
    QCOMPARE(BASS_ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
    QVERIFY(slow.inside);
    slow.released = true;
    QVERIFY(BASS_ChannelStop(stream)); // waits for the block, then frees
    QVERIFY(!slow.inside);
}

void TestKcAudioLibrary::playsOnAtPaceAfterAStall()
{
    // A mixer held up longer than the device's queue (here by a block that
    // hangs) leaves the device run dry. Afterwards the stream plays on at the
    // clock's pace from where it stood, as on a real device, rather than
    // leaping over the time the mixer was held.
    StalledStream stalled(file("long.wav"));
    QVERIFY(stalled.start());
    const HSTREAM stream = stalled.stream;
    SlowBlock &slow = stalled.slow;
    QTest::qWait(500);
    const double stood = seconds(stream);
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    slow.released = true;
    QTRY_VERIFY_WITH_TIMEOUT(seconds(stream) > stood + 0.2, kctest::waitMs(10000));
    const double played = seconds(stream) - stood;
    const double elapsed = sinceRelease.elapsed() / 1000.0;
    QVERIFY2(played < elapsed + 0.05, qPrintable(QStringLiteral("%1 s in %2 s").arg(played).arg(elapsed)));
}

std::vector<std::int16_t> TestKcAudioLibrary::tapSamples() const
{
    QFile tap(m_dir.filePath("tap.wav"));
    if (!tap.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = tap.readAll().mid(44);
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

void TestKcAudioLibrary::volumeSlideAndPanReachTheDevice()
{
    const HSTREAM stream =
        BASS_StreamCreateFile(0, file("level.wav").toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    QVERIFY(BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 0.0f));
    QVERIFY(BASS_ChannelSetAttribute(stream, BASS_ATTRIB_PAN, -0.5f)); // left 1, right 0.5
    QVERIFY(!BASS_ChannelSetAttribute(stream, 99, 0.5f));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    const std::size_t start = tapSamples().size() / 2;
    // Set before the stream plays, the slide starts with its first frame.
    QVERIFY(BASS_ChannelSlideAttribute(stream, BASS_ATTRIB_VOL, 1.0f, 500));
    QVERIFY(BASS_ChannelPlay(stream, 0));
    QTRY_COMPARE_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(-1),
                              kctest::waitMs(30000));

    // The frames of the stream in the tap are those with sound: the slide
    // moves with the stream's frames, and silence the device played while
    // a loaded machine kept the stream waiting is no part of it. The tap is
    // written a little behind the device.
    std::vector<std::int16_t> samples;
    std::vector<std::size_t> heard;
    const auto listen = [&] {
        samples = tapSamples();
        heard.clear();
        for (std::size_t frame = start; frame < samples.size() / 2; ++frame) {
            if (samples[2 * frame] != 0 || samples[2 * frame + 1] != 0)
                heard.push_back(frame);
        }
        return heard.size() > 44100;
    };
    QTRY_VERIFY_WITH_TIMEOUT(listen(), kctest::waitMs(30000));
    auto left = [&](double at) { return samples[2 * heard[std::size_t(at * 44100)]] / 32767.0; };
    auto right = [&](double at) { return samples[2 * heard[std::size_t(at * 44100)] + 1] / 32767.0; };
    const double level = 0.5;
    QVERIFY2(std::abs(left(0.25) - level * 0.5) < 0.05, qPrintable(QString::number(left(0.25))));
    QVERIFY(std::abs(left(0.75) - level) < 0.01);
    QVERIFY(std::abs(right(0.75) - level * 0.5) < 0.01);
}

QTEST_GUILESS_MAIN(TestKcAudioLibrary)
#include "tst_kcaudiolibrary.moc"
