// Spectra and levels over the most recent frames of a channel.

#include "platform/audio/dsp/kcsounddata.h"
#include "platform/audio/dsp/kcspectrumanalyzer.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Turns a transform bin into a frequency: bin * Rate / size.
constexpr int Rate = 44100;
// No amplitude can take this value, so a slot that still holds it was not written by the analyzer.
constexpr float Canary = -12345.0f;

// frames of `channels` channels; channel c carries amplitudes[c] at frequencies[c].
std::vector<float> tones(int frames, const std::vector<double> &frequencies,
                         const std::vector<double> &amplitudes)
{
    // The channel count comes from frequencies alone, so amplitudes needs at least as many
    // entries.
    const int channels = static_cast<int>(frequencies.size());
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<float>(
                amplitudes[c] * std::sin(2 * std::numbers::pi * frequencies[c] * i / Rate));
    return out;
}

// Interleaved values divided by channels give frames; channels must not be 0.
int framesOf(const std::vector<float> &data, int channels)
{
    return static_cast<int>(data.size()) / channels;
}

// Returns a bin number, not an array offset, and the lowest one on a tie. With a stride of 6 and
// values moved on by c it walks the bins of channel c alone.
int loudest(const float *values, int count, int stride = 1)
{
    int best = 0;
    for (int k = 1; k < count; ++k)
        if (values[k * stride] > values[best * stride])
            best = k;
    return best;
}
} // namespace

class TestKcSoundData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spectrumPeakForEverySize_data();
    void spectrumPeakForEverySize();
    void spectrumOfTheDisplayTone();
    void spectrumRefusesBadSizes_data();
    void spectrumRefusesBadSizes();
    void individualSpectraStayInBuffer();
    void spectrumZeroPadsShortHistory();
    void levels_data();
    void levels();

private:
    // Shared by the spectrum tests, so one instance goes through many sizes and channel counts,
    // and a result must not depend on the call before it.
    KcSpectrumAnalyzer m_analyzer;
};

// Index i stands for 256 << i samples: 3 is 2048 and 6 is 16384.
void TestKcSoundData::spectrumPeakForEverySize_data()
{
    QTest::addColumn<int>("sizeIndex");
    for (int index = 0; index < KcSpectrumAnalyzer::SizeCount; ++index)
        QTest::addRow("%d samples", 256 << index) << index;
}

void TestKcSoundData::spectrumPeakForEverySize()
{
    QFETCH(int, sizeIndex);
    const int size = KcSpectrumAnalyzer::transformSize(sizeIndex);
    // A whole bin number keeps the peak in one place at each size: 256 samples give bin 19, 16384
    // give bin 1027.
    const int bin = size / 16 + 3;
    // Both channels carry the same tone, so mixing them down must leave 0.8. The 20000 frames are
    // enough to fill a transform of 16384.
    const auto data = tones(20000, {double(bin) * Rate / size, double(bin) * Rate / size}, {0.8, 0.8});
    // The extra slot after the size / 2 results shows a write past the end.
    std::vector<float> out(size / 2 + 1, Canary);
    QVERIFY(m_analyzer.compute(sizeIndex, data.data(), framesOf(data, 2), 2, false, out.data()));
    QCOMPARE(KcSpectrumAnalyzer::valueCount(sizeIndex, 2, false), size / 2);
    QCOMPARE(loudest(out.data(), size / 2), bin);
    QVERIFY(std::abs(out[bin] - 0.8f) < 0.01f);
    QCOMPARE(out[size / 2], Canary);
}

void TestKcSoundData::spectrumOfTheDisplayTone()
{
    // 1033.59375 Hz is bin 48 of a 2048-sample transform at 44100 Hz.
    const auto data = tones(Rate, {1033.59375, 1033.59375}, {0.5, 0.5});
    std::vector<float> out(1024);
    QVERIFY(m_analyzer.compute(3, data.data(), framesOf(data, 2), 2, false, out.data()));
    QCOMPARE(loudest(out.data(), 1024), 48);
    QVERIFY(std::abs(out[48] - 0.5f) < 0.05f);
    // The tone may spread into bins 46 to 50; beyond them the limit is a hundredth of its
    // amplitude.
    for (int k = 0; k < 1024; ++k)
        if (std::abs(k - 48) >= 3)
            QVERIFY2(out[k] < 0.005f, qPrintable(QString::number(k)));
    // 1000 * 2048 / 44100 is 46.4, between two bins, so either neighbour may be the loudest.
    const auto thousand = tones(Rate, {1000, 1000}, {0.5, 0.5});
    QVERIFY(m_analyzer.compute(3, thousand.data(), framesOf(thousand, 2), 2, false, out.data()));
    QVERIFY(loudest(out.data(), 1024) == 46 || loudest(out.data(), 1024) == 47);
}

void TestKcSoundData::spectrumRefusesBadSizes_data()
{
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<bool>("individual");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("7") << 7 << false;
    QTest::newRow("huge") << 0x7fffffff << false;
    QTest::newRow("-1 individual") << -1 << true;
    QTest::newRow("8 individual") << 8 << true;
}

void TestKcSoundData::spectrumRefusesBadSizes()
{
    QFETCH(int, sizeIndex);
    QFETCH(bool, individual);
    const auto data = tones(4096, {440, 880}, {0.5, 0.5});
    // Smaller than the 128 values of the smallest spectrum, so a refusal has to come before the
    // first write.
    std::vector<float> out(64, Canary);
    QVERIFY(!m_analyzer.compute(sizeIndex, data.data(), framesOf(data, 2), 2, individual, out.data()));
    QCOMPARE(KcSpectrumAnalyzer::valueCount(sizeIndex, 2, individual), 0);
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == Canary; }));
    // A valid size with no channels is refused too. The frame count is written out because
    // framesOf() would divide by 0.
    QVERIFY(!m_analyzer.compute(0, data.data(), 4096, 0, individual, out.data()));
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == Canary; }));
}

void TestKcSoundData::individualSpectraStayInBuffer()
{
    // Six channels: the transform of each lands in its own slot and nothing
    // past 128 * 6 values is touched.
    const int size = 256;
    std::vector<double> frequencies, amplitudes;
    for (int c = 0; c < 6; ++c) {
        // The channels peak at bins 10, 17, 24, 31, 38 and 45, so swapped slots would show.
        frequencies.push_back((10.0 + 7 * c) * Rate / size);
        amplitudes.push_back(0.3);
    }
    const auto data = tones(4096, frequencies, amplitudes);
    std::vector<float> out(128 * 6 + 16, Canary);
    QVERIFY(m_analyzer.compute(0, data.data(), framesOf(data, 6), 6, true, out.data()));
    QCOMPARE(KcSpectrumAnalyzer::valueCount(0, 6, true), 128 * 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(loudest(out.data() + c, 128, 6), 10 + 7 * c);
        // Bin k of channel c is at k * 6 + c; channel 2 peaks at bin 24, which is index 146.
        QVERIFY(std::abs(out[(10 + 7 * c) * 6 + c] - 0.3f) < 0.01f);
    }
    QVERIFY(std::all_of(out.begin() + 128 * 6, out.end(), [](float v) { return v == Canary; }));
}

void TestKcSoundData::spectrumZeroPadsShortHistory()
{
    // 100 frames against a transform of 16384 samples: the rest counts as silence, which leaves
    // the tone very weak.
    const auto data = tones(100, {440}, {0.5});
    std::vector<float> out(8192, Canary);
    QVERIFY(m_analyzer.compute(6, data.data(), framesOf(data, 1), 1, false, out.data()));
    // The lower bound of 0 also proves that each canary was overwritten.
    QVERIFY(
        std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v) && v >= 0 && v < 0.05f; }));
    // No history at all is a valid input and gives a silent spectrum, even with a null pointer.
    QVERIFY(m_analyzer.compute(0, nullptr, 0, 2, false, out.data()));
    QVERIFY(std::all_of(out.begin(), out.begin() + 128, [](float v) { return v == 0.0f; }));
}

void TestKcSoundData::levels_data()
{
    QTest::addColumn<std::vector<double>>("amplitudes");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Expected levels are the amplitude times 32768.
    QTest::newRow("stereo 0.5") << std::vector<double>{0.5, 0.5} << 16384 << 16384;
    QTest::newRow("left only") << std::vector<double>{0.5, 0.0} << 16384 << 0;
    QTest::newRow("mono counts for both") << std::vector<double>{0.25} << 8192 << 8192;
    // Left is the largest of channels 0, 2 and 4 (0.5), right the largest of 1, 3 and 5 (1.0).
    QTest::newRow("six channels: even left, odd right")
        << std::vector<double>{0.1, 0.2, 0.5, 0.3, 0.25, 1.0} << 16384 << 32768;
    QTest::newRow("over full scale held at 32768") << std::vector<double>{1.5, 1.0} << 32768 << 32768;
}

void TestKcSoundData::levels()
{
    QFETCH(std::vector<double>, amplitudes);
    QFETCH(int, left);
    QFETCH(int, right);
    // 441 Hz peaks exactly at sample 25 of each 100.
    const auto data = tones(Rate, std::vector<double>(amplitudes.size(), 441.0), amplitudes);
    // The 882 frames read below span more than eight periods of 100 samples, so they include exact
    // peaks.
    const int channels = int(amplitudes.size());
    // The last 20 ms, as the library reads them.
    const uint32_t level =
        KcSoundData::peakLevels(data.data() + (data.size() - Rate / 50 * channels), Rate / 50, channels);
    // Left is in the low 16 bits and right in the high 16, each unsigned, since 32768 would not
    // fit a signed half.
    QCOMPARE(int(level & 0xFFFF), left);
    QCOMPARE(int(level >> 16), right);
    // Without frames or without data the level is 0 for both sides.
    QCOMPARE(KcSoundData::peakLevels(data.data(), 0, channels), 0u);
    QCOMPARE(KcSoundData::peakLevels(nullptr, 10, channels), 0u);
}

QTEST_GUILESS_MAIN(TestKcSoundData)
#include "tst_kcsounddata.moc"
