// An output device that goes away under a playing stream and comes back:
// SDL's disk driver writes into a FIFO the test reads, and once the test
// stops reading, the writes fail and SDL disables the device, as it does
// when a sound server ends.

#include "platform/audio/kcaudio.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/platform/audio/testsoundserver.h"
#include "tests/platform/audio/testwavfile.h"

#include <QTemporaryDir>
#include <QTest>

class TestKcOutputLoss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lostDeviceOpensAgainWhenItReturns();
};

void TestKcOutputLoss::lostDeviceOpensAgainWhenItReturns()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("long.wav");
    QVERIFY(writeTestWav(file, 30.0));
    TestSoundServer server(dir.path());
    QVERIFY(server.open());

    QVERIFY(!kcOutputLost());
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    QVERIFY(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_GetDevice(), DWORD(1));
    QVERIFY(kcReopenOutput()); // not lost: nothing to do
    const HSTREAM stream = BASS_StreamCreateFile(0, file.toUtf8().constData(), 0, 0, 0);
    QVERIFY(stream);
    QVERIFY(BASS_ChannelPlay(stream, 0));
    const auto position = [stream] {
        return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
    };
    QTRY_VERIFY_WITH_TIMEOUT(position() > 0.2 && server.bytes() > 0, kctest::waitMs(10000));
    QVERIFY(!kcOutputLost());

    server.close();
    QTRY_VERIFY_WITH_TIMEOUT(kcOutputLost(), kctest::waitMs(10000));
    QCOMPARE(BASS_ErrorGetCode(), BASS_OK);

    // Still away: the device does not open, and stays lost.
    QVERIFY(!kcReopenOutput());
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DRIVER);
    QVERIFY(kcOutputLost());

    // Back: the stream goes on from where it was, heard again.
    QVERIFY(server.open());
    const double before = position();
    QVERIFY(kcReopenOutput());
    QVERIFY(!kcOutputLost());
    QCOMPARE(BASS_GetDevice(), DWORD(1));
    QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
    const qint64 heard = server.bytes();
    QTRY_VERIFY_WITH_TIMEOUT(position() > before + 0.2 && server.bytes() > heard, kctest::waitMs(10000));
    QVERIFY(!kcOutputLost());
    QVERIFY(BASS_Free());
}

QTEST_GUILESS_MAIN(TestKcOutputLoss)
#include "tst_kcoutputloss.moc"
