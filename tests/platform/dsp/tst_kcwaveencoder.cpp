// The RIFF/WAVE writer and the capture encoder fed from another thread.

#include "platform/audio/dsp/kcwaveencoder.h"
#include "platform/audio/dsp/kcwavefile.h"
#include "tests/fixtures/filesizelimit.h"
#include "tests/fixtures/wavereading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <thread>
#include <vector>

namespace
{
// Frames whose 16-bit values are a counting pattern, exactly representable.
std::vector<float> pattern(int frames, int channels, int start = 0)
{
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    // The cast wraps into the signed 16-bit range: value 900 gives 33300, which becomes -32236. As
    // 37 is odd, the sequence repeats only after 65536 values, so lost or shifted samples show up.
    // start continues the sequence from that frame.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(static_cast<int16_t>((start * channels + i) * 37 % 65536)) / 32768.0f;
    return out;
}
} // namespace

class TestKcWaveEncoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileRoundTrip();
    void fileRefusals();
    void destructorFinishesTheHeader();
    void encoderWritesEverySampleFromTheMixerThread();
    void encoderStoppedEarlyGivesShorterValidFile();
    void encoderRefusesSecondStartAndBadPath();
    void encoderCutShortByTheDiskLeavesAValidFile();

private:
    // Shared by the tests, so each uses file names of its own; the directory goes away with the
    // test object.
    QTemporaryDir m_dir;
};

void TestKcWaveEncoder::fileRoundTrip()
{
    const QString path = m_dir.filePath("round.wav");
    KcWaveFile file;
    QVERIFY(file.open(path.toStdString(), 22050, 3));
    const auto frames = pattern(1000, 3);
    QVERIFY(file.write(frames.data(), 400));
    // The second write starts at value 1200, where the first ended, so the two must join without a
    // gap. Together they make 1000 * 3 * 2 = 6000 bytes.
    QVERIFY(file.write(frames.data() + 400 * 3, 600));
    QCOMPARE(file.dataBytes(), 6000u);
    QVERIFY(file.finish());
    QVERIFY(!file.isOpen());
    const kctest::WaveFile info = kctest::readWave(path);
    QVERIFY(info.valid);
    // Format 1 is plain PCM.
    QCOMPARE(info.format, quint16(1));
    QCOMPARE(info.channels, quint16(3));
    QCOMPARE(info.rate, 22050u);
    QCOMPARE(info.bits, quint16(16));
    const auto &samples = info.samples;
    QCOMPARE(samples.size(), frames.size());
    // QCOMPARE allows floats a relative difference of about 1e-5, less than one 16-bit step even
    // at full scale, so a sample that is off by one still fails.
    for (size_t i = 0; i < samples.size(); ++i)
        QCOMPARE(samples[i] / 32768.0f, frames[i]);
    QVERIFY(file.finish()); // harmless when closed
}

void TestKcWaveEncoder::fileRefusals()
{
    KcWaveFile file;
    // open() does not create missing directories.
    QVERIFY(!file.open(m_dir.filePath("missing/dir/x.wav").toStdString(), 44100, 2));
    QVERIFY(!file.open(m_dir.filePath("bad.wav").toStdString(), 0, 2));
    QVERIFY(!file.open(m_dir.filePath("bad.wav").toStdString(), 44100, 0));
    float frame[2] = {0, 0};
    // The refused opens above must leave the file closed, so there is nothing to write to.
    QVERIFY(!file.write(frame, 1));
    QVERIFY(file.open(m_dir.filePath("ok.wav").toStdString(), 44100, 2));
    // An open file refuses another open() until it is finished.
    QVERIFY(!file.open(m_dir.filePath("second.wav").toStdString(), 44100, 2));
}

void TestKcWaveEncoder::destructorFinishesTheHeader()
{
    const QString path = m_dir.filePath("dropped.wav");
    {
        // Leaves the block without finish(), so the destructor has to complete the header before
        // the file is read back.
        KcWaveFile file;
        QVERIFY(file.open(path.toStdString(), 44100, 2));
        const auto frames = pattern(441, 2);
        QVERIFY(file.write(frames.data(), 441));
    }
    const kctest::WaveFile info = kctest::readWave(path);
    QVERIFY(info.valid);
    QCOMPARE(info.dataBytes, 441u * 4);
}

void TestKcWaveEncoder::encoderWritesEverySampleFromTheMixerThread()
{
    // 2.000 s of stereo 44.1 kHz pushed in mixer-sized blocks from another
    // thread faster than real time: exactly 352800 data bytes, equal to the
    // source sample for sample.
    const QString path = m_dir.filePath("capture.wav");
    KcWaveEncoder encoder;
    QVERIFY(encoder.start(path.toStdString(), 44100, 2));
    QVERIFY(encoder.isActive());
    const auto source = pattern(88200, 2);
    std::thread mixer([&] {
        for (int at = 0; at < 88200; at += 441) {
            encoder.push(source.data() + at * 2, 441);
            // Pauses 2 ms after each 20 blocks, which hold 200 ms of audio, so the writer gets
            // some time but far less than real time.
            if (at % 8820 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // All pushes must have returned before finish() is called, and source has to outlive the
    // thread that reads it by reference.
    mixer.join();
    QVERIFY(encoder.finish());
    QVERIFY(!encoder.isActive());
    // The count can still be read after finish(); a single dropped frame would make the file
    // shorter than the source.
    QCOMPARE(encoder.droppedFrames(), 0ull);
    const kctest::WaveFile info = kctest::readWave(path);
    QVERIFY(info.valid);
    QCOMPARE(info.dataBytes, 352800u);
    const auto &samples = info.samples;
    for (size_t i = 0; i < samples.size(); ++i)
        QCOMPARE(samples[i] / 32768.0f, source[i]);
}

void TestKcWaveEncoder::encoderStoppedEarlyGivesShorterValidFile()
{
    const QString path = m_dir.filePath("early.wav");
    KcWaveEncoder encoder;
    QVERIFY(encoder.start(path.toStdString(), 44100, 1));
    const auto source = pattern(44100, 1);
    // A whole second in one push, with finish() right behind it: what has been accepted must still
    // reach the file, 44100 * 2 bytes.
    encoder.push(source.data(), 44100);
    QVERIFY(encoder.finish());
    QVERIFY(encoder.finish()); // nothing running any more
    const kctest::WaveFile info = kctest::readWave(path);
    QVERIFY(info.valid);
    QCOMPARE(info.channels, quint16(1));
    QCOMPARE(info.dataBytes, 88200u);
}

void TestKcWaveEncoder::encoderRefusesSecondStartAndBadPath()
{
    KcWaveEncoder encoder;
    // A failed start leaves the encoder idle and usable; the same object starts properly further
    // down.
    QVERIFY(!encoder.start(m_dir.filePath("no/such/dir.wav").toStdString(), 44100, 2));
    QVERIFY(!encoder.isActive());
    // A full disk refuses the header.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        QVERIFY(!encoder.start("/dev/full", 44100, 2));
        QVERIFY(!encoder.isActive());
    }
    QVERIFY(encoder.start(m_dir.filePath("first.wav").toStdString(), 44100, 2));
    QVERIFY(!encoder.start(m_dir.filePath("second.wav").toStdString(), 44100, 2));
    // The second start is refused before its file is created.
    QVERIFY(!QFile::exists(m_dir.filePath("second.wav")));
}

// A recording that the disk stops part-way (a file-size limit stands in for
// a full disk: writes past it fail, the last one taking only part of a
// frame) tells its failure handler once, with the system's reason;
// finish() fails, and the file's header counts exactly the whole frames it
// holds.
void TestKcWaveEncoder::encoderCutShortByTheDiskLeavesAValidFile()
{
    const QString path = m_dir.filePath("cut.wav");
    // Room for the 44-byte header, 1000 stereo frames of 4 bytes and 3 bytes of the next frame,
    // which the header must not count.
    const rlim_t limit = 44 + 1000 * 4 + 3;
    std::vector<int> reports;
    KcWaveEncoder encoder;
    {
        // Lives in this block only, so that the limit covers the recording and not the checks
        // after it.
        const FileSizeLimit limited(limit);
        QVERIFY(
            encoder.start(path.toStdString(), 44100, 2, [&reports](int error) { reports.push_back(error); }));
        // Needs 176400 bytes of samples, far past the limit.
        const std::vector<float> frames = pattern(44100, 2);
        encoder.push(frames.data(), 44100);
        QVERIFY(!encoder.finish());
    }
    // One entry, although many more frames were waiting; EFBIG is the system's error for a file
    // grown past its size limit.
    QCOMPARE(reports, std::vector<int>{EFBIG});
    const kctest::WaveFile info = kctest::readWave(path);
    QVERIFY(info.valid);
    QCOMPARE(info.dataBytes, 1000u * 4);
    const auto &samples = info.samples;
    // Both patterns start at frame 0, so this equals the first 1000 frames of the longer one.
    const std::vector<float> frames = pattern(1000, 2);
    for (size_t i = 0; i < samples.size(); ++i)
        QCOMPARE(samples[i] / 32768.0f, frames[i]);
}

QTEST_GUILESS_MAIN(TestKcWaveEncoder)
#include "tst_kcwaveencoder.moc"
