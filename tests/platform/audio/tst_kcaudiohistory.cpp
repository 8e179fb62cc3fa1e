// The history ring behind channel data and spectra: frames come back by
// their position, across the wrap of the ring and after writes larger than
// the ring.

#include "platform/audio/kcaudiohistory.h"

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

class TestKcAudioHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFramesByPosition_data();
    void readsFramesByPosition();
    void aReaderNeverTakesAHalfWrittenFrame();
};

void TestKcAudioHistory::readsFramesByPosition_data()
{
    QTest::addColumn<int>("block");
    QTest::newRow("blocks smaller than the ring, wrapping in the middle") << 3;
    QTest::newRow("blocks dividing the ring") << 5;
    QTest::newRow("one frame at a time") << 1;
    QTest::newRow("blocks larger than the ring") << 23;
}

void TestKcAudioHistory::readsFramesByPosition()
{
    QFETCH(int, block);
    constexpr int channels = 2;
    constexpr int capacity = 10;
    KcAudioHistory history(channels, capacity);
    history.clear(100);
    std::int64_t end = 100;
    for (int round = 0; round < 40; ++round) {
        // Frame f holds f on the left and -f on the right.
        std::vector<float> frames(std::size_t(block) * channels);
        for (int i = 0; i < block; ++i) {
            frames[std::size_t(2 * i)] = float(end + i);
            frames[std::size_t(2 * i + 1)] = -float(end + i);
        }
        history.write(frames.data(), block);
        end += block;
        if (end - 100 < capacity)
            continue;

        std::vector<float> out(std::size_t(capacity) * channels, 99.0f);
        QCOMPARE(history.read(out.data(), capacity, end), capacity);
        for (int i = 0; i < capacity; ++i) {
            QCOMPARE(out[std::size_t(2 * i)], float(end - capacity + i));
            QCOMPARE(out[std::size_t(2 * i + 1)], -float(end - capacity + i));
        }
        // Older than the ring holds: zeros in front, the real frames last.
        std::vector<float> wide(std::size_t(capacity + 4) * channels, 99.0f);
        QCOMPARE(history.read(wide.data(), capacity + 4, end - 2), capacity - 2);
        for (int i = 0; i < 6 * channels; ++i)
            QCOMPARE(wide[std::size_t(i)], 0.0f);
        QCOMPARE(wide[std::size_t(6 * channels)], float(end - capacity));
        QCOMPARE(wide.back(), -float(end - 3));
    }
}

// The spectrum reads on the GUI thread while the mixer writes, without a
// lock: every frame a reader takes holds its own position, however the two
// interleave (a small ring makes the writer lap the reader often).
void TestKcAudioHistory::aReaderNeverTakesAHalfWrittenFrame()
{
    constexpr int channels = 2;
    constexpr int capacity = 64;
    constexpr int read = 48;
    KcAudioHistory history(channels, capacity);
    history.clear(0);
    std::atomic<std::int64_t> written{0};
    std::atomic<bool> done{false};
    std::atomic<bool> tookWhole{false};
    std::thread writer([&] {
        // After 2,000,000 frames the writer yields between writes until the
        // reader took a whole read (on a busy machine it may have lapped
        // every read so far), up to positions a float still holds exactly.
        std::vector<float> frames(std::size_t(7) * channels);
        for (std::int64_t end = 0; end < 2000000 || (!tookWhole && end < 16000000); end += 7) {
            for (int i = 0; i < 7; ++i) {
                frames[std::size_t(2 * i)] = float(end + i);
                frames[std::size_t(2 * i + 1)] = -float(end + i);
            }
            history.write(frames.data(), 7);
            written.store(end + 7, std::memory_order_release);
            if (end >= 2000000)
                std::this_thread::yield();
        }
        done = true;
    });
    std::vector<float> out(std::size_t(read) * channels);
    int whole = 0;
    while (!done) {
        const std::int64_t end = written.load(std::memory_order_acquire);
        const int real = history.read(out.data(), read, end);
        for (int i = read - real; i < read; ++i) {
            const float position = out[std::size_t(2 * i)];
            if (position != float(end - read + i) || out[std::size_t(2 * i + 1)] != -position) {
                done = true;
                writer.join();
                QFAIL(qPrintable(QStringLiteral("frame %1 of a read ending at %2 holds %3")
                                     .arg(i)
                                     .arg(end)
                                     .arg(position)));
            }
        }
        if (real == read) {
            ++whole;
            tookWhole = true;
        }
    }
    writer.join();
    QVERIFY(whole > 0);
}

QTEST_GUILESS_MAIN(TestKcAudioHistory)

#include "tst_kcaudiohistory.moc"
