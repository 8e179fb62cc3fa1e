// The SDL output path: SDL's dummy driver stands in for sound hardware, so
// the callback, the lock-free ring and the device clock run as on a real
// device.

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcspscring.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testwavfile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>
#include <vector>

// Pushes counted samples through the ring by itself, then plays real streams on the SDL device and
// on the silent one. The playback tests write a WAVE file, start the library, play, and poll the
// heard position, since the device's own callback moves it and its start time is not known. Qt
// Test runs the slots in the order declared, and the library is one state for the process, so a
// test that starts it must end with BASS_Free: moveOutputKeepsPlaying begins by expecting a
// library not yet started.
class TestKcSdlOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringKeepsOrderAcrossTheWrap();
    void playsThroughSdl();
    void moveOutputKeepsPlaying();
};

void TestKcSdlOutput::ringKeepsOrderAcrossTheWrap()
{
    KcSpscRing ring(10);
    float written = 0;
    float read = 0;
    auto write = [&](std::size_t count) {
        std::vector<float> in(count);
        std::iota(in.begin(), in.end(), written);
        // The counter moves on by what was taken, not by what was offered, so refused values are
        // offered again: 7 to 13 go in as 7, 8, 9 and the next write starts at 10.
        const std::size_t taken = ring.write(in.data(), count);
        written += float(taken);
        return taken;
    };
    auto readAndCheck = [&](std::size_t count) {
        std::vector<float> out(count);
        const std::size_t got = ring.read(out.data(), count);
        for (std::size_t i = 0; i < got; ++i) {
            // A wrong value becomes a count that no caller expects, so the QCOMPARE around the
            // call fails.
            if (out[i] != read++)
                return std::size_t(-1);
        }
        return got;
    };
    // A round passes 12 samples through a ring that holds 10 and leaves it empty: 7 + 3 in, 4 out,
    // 2 in, 8 out. Five rounds start at shifting places, so the wrap falls at different points.
    for (int round = 0; round < 5; ++round) {
        QCOMPARE(write(7), std::size_t(7));
        QCOMPARE(ring.writable(), std::size_t(3));
        QCOMPARE(write(7), std::size_t(3)); // only what fits
        QCOMPARE(readAndCheck(4), std::size_t(4));
        QCOMPARE(write(2), std::size_t(2));
        QCOMPARE(readAndCheck(20), std::size_t(8));
        QCOMPARE(ring.readable(), std::size_t(0));
    }
}

void TestKcSdlOutput::playsThroughSdl()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tone.wav");
    QVERIFY(writeTestWav(file, 0.5, 48000, 1)); // resampled and spread to stereo on the way
    BASS_DEVICEINFO info{};
    QVERIFY(BASS_GetDeviceInfo(1, &info));
    QCOMPARE(QString::fromUtf8(info.name), QStringLiteral("Default"));
    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_GetDevice(), DWORD(1));
    const HSTREAM stream = BASS_StreamCreateFile(0, file.toUtf8().constData(), 0, 0, BASS_STREAM_AUTOFREE);
    QVERIFY(stream);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(BASS_ChannelPlay(stream, 0));
    // The device may start late on a loaded machine: wait for the position,
    // then bound it by the time measured; it never plays ahead of the clock.
    const auto position = [stream] {
        return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
    };
    QTRY_VERIFY_WITH_TIMEOUT(position() > 0.05, kctest::waitMs(10000));
    // The position is read before the clock; the other way round, time passing between the two
    // reads would count against the bound.
    const double halfway = position();
    const double elapsed = timer.elapsed() / 1000.0;
    QVERIFY2(halfway < elapsed + 0.15, qPrintable(QStringLiteral("%1 s in %2 s").arg(halfway).arg(elapsed)));
    QTRY_COMPARE_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(-1),
                              kctest::waitMs(10000));
    // Half a second of sound less 50 ms of slack: a stream drained faster than the clock would be
    // gone sooner.
    QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(BASS_Free());
}

void TestKcSdlOutput::moveOutputKeepsPlaying()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("long.wav");
    QVERIFY(writeTestWav(file, 20.0));
    QVERIFY(!kcMoveOutput(1));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    const HSTREAM stream = BASS_StreamCreateFile(0, file.toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    const auto position = [stream] {
        return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
    };
    QTRY_VERIFY_WITH_TIMEOUT(position() > 0.2, kctest::waitMs(10000));

    QVERIFY(kcMoveOutput(1));
    QCOMPARE(BASS_GetDevice(), DWORD(1));
    QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
    const double moved = position();
    // A stream started over by the move would stand near zero here.
    QVERIFY2(moved > 0.2, qPrintable(QString::number(moved)));
    QTRY_VERIFY_WITH_TIMEOUT(position() > moved + 0.2, kctest::waitMs(10000));

    QVERIFY(kcMoveOutput(1)); // already there
    QVERIFY(!kcMoveOutput(9));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    // The refused move must leave the output where it was.
    QCOMPARE(BASS_GetDevice(), DWORD(1));
    QVERIFY(kcMoveOutput(0));
    const double back = position();
    QTRY_VERIFY_WITH_TIMEOUT(position() > back + 0.2, kctest::waitMs(10000));
    QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
    QVERIFY(BASS_Free());
}

QTEST_GUILESS_MAIN(TestKcSdlOutput)
#include "tst_kcsdloutput.moc"
