// Spectra, levels and sample data over the most recent frames of a channel.

#include "platform/audio/dsp/kcsounddata.h"
#include "platform/audio/dsp/kcspectrumanalyzer.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int Rate = 44100;
constexpr float Canary = -12345.0f;

// frames of `channels` channels; channel c carries amplitudes[c] at frequencies[c].
std::vector<float> tones(int frames, const std::vector<double> &frequencies,
                         const std::vector<double> &amplitudes)
{
    const int channels = static_cast<int>(frequencies.size());
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<float>(
                amplitudes[c] * std::sin(2 * std::numbers::pi * frequencies[c] * i / Rate));
    return out;
}

KcRecentSamples view(const std::vector<float> &data, int channels)
{
    return {data.data(), static_cast<int>(data.size()) / channels, nullptr, 0, channels};
}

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

private slots:
    void spectrumPeakForEverySize_data();
    void spectrumPeakForEverySize();
    void spectrumOfTheDisplayTone();
    void spectrumRefusesBadSizes_data();
    void spectrumRefusesBadSizes();
    void individualSpectraStayInBuffer();
    void spectrumAcrossRingWrap();
    void spectrumZeroPadsShortHistory();
    void levels_data();
    void levels();
    void copyRecentTakesNewestWholeFrames();

private:
    KcSpectrumAnalyzer m_analyzer;
};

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
    const int bin = size / 16 + 3;
    const auto data = tones(20000, {double(bin) * Rate / size, double(bin) * Rate / size}, {0.8, 0.8});
    std::vector<float> out(size / 2 + 1, Canary);
    QVERIFY(m_analyzer.compute(sizeIndex, view(data, 2), false, out.data()));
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
    QVERIFY(m_analyzer.compute(3, view(data, 2), false, out.data()));
    QCOMPARE(loudest(out.data(), 1024), 48);
    QVERIFY(std::abs(out[48] - 0.5f) < 0.05f);
    for (int k = 0; k < 1024; ++k)
        if (std::abs(k - 48) >= 3)
            QVERIFY2(out[k] < 0.005f, qPrintable(QString::number(k)));
    const auto thousand = tones(Rate, {1000, 1000}, {0.5, 0.5});
    QVERIFY(m_analyzer.compute(3, view(thousand, 2), false, out.data()));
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
    std::vector<float> out(64, Canary);
    QVERIFY(!m_analyzer.compute(sizeIndex, view(data, 2), individual, out.data()));
    QCOMPARE(KcSpectrumAnalyzer::valueCount(sizeIndex, 2, individual), 0);
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == Canary; }));
    QVERIFY(!m_analyzer.compute(0, KcRecentSamples{}, individual, out.data()));
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == Canary; }));
}

void TestKcSoundData::individualSpectraStayInBuffer()
{
    // Six channels: the transform of each lands in its own slot and nothing
    // past 128 * 6 values is touched.
    const int size = 256;
    std::vector<double> frequencies, amplitudes;
    for (int c = 0; c < 6; ++c) {
        frequencies.push_back((10.0 + 7 * c) * Rate / size);
        amplitudes.push_back(0.3);
    }
    const auto data = tones(4096, frequencies, amplitudes);
    std::vector<float> out(128 * 6 + 16, Canary);
    QVERIFY(m_analyzer.compute(0, view(data, 6), true, out.data()));
    QCOMPARE(KcSpectrumAnalyzer::valueCount(0, 6, true), 128 * 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(loudest(out.data() + c, 128, 6), 10 + 7 * c);
        QVERIFY(std::abs(out[(10 + 7 * c) * 6 + c] - 0.3f) < 0.01f);
    }
    QVERIFY(std::all_of(out.begin() + 128 * 6, out.end(), [](float v) { return v == Canary; }));
}

void TestKcSoundData::spectrumAcrossRingWrap()
{
    const auto data = tones(5000, {440, 880}, {0.5, 0.25});
    std::vector<float> whole(1024 * 2), split(1024 * 2);
    QVERIFY(m_analyzer.compute(3, view(data, 2), true, whole.data()));
    const KcRecentSamples wrapped{data.data(), 3000, data.data() + 3000 * 2, 2000, 2};
    QVERIFY(m_analyzer.compute(3, wrapped, true, split.data()));
    QCOMPARE(whole, split);
}

void TestKcSoundData::spectrumZeroPadsShortHistory()
{
    const auto data = tones(100, {440}, {0.5});
    std::vector<float> out(8192, Canary);
    QVERIFY(m_analyzer.compute(6, view(data, 1), false, out.data()));
    QVERIFY(
        std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v) && v >= 0 && v < 0.05f; }));
    const KcRecentSamples empty{nullptr, 0, nullptr, 0, 2};
    QVERIFY(m_analyzer.compute(0, empty, false, out.data()));
    QVERIFY(std::all_of(out.begin(), out.begin() + 128, [](float v) { return v == 0.0f; }));
}

void TestKcSoundData::levels_data()
{
    QTest::addColumn<std::vector<double>>("amplitudes");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("stereo 0.5") << std::vector<double>{0.5, 0.5} << 16384 << 16384;
    QTest::newRow("left only") << std::vector<double>{0.5, 0.0} << 16384 << 0;
    QTest::newRow("mono counts for both") << std::vector<double>{0.25} << 8192 << 8192;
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
    const uint32_t level = KcSoundData::peakLevels(view(data, int(amplitudes.size())), Rate / 50);
    QCOMPARE(int(level & 0xFFFF), left);
    QCOMPARE(int(level >> 16), right);
    // Only the last frames count.
    std::vector<float> fading(2 * 2000, 0.0f);
    fading[0] = 1.0f;
    fading[2 * 1999 + 1] = 0.25f;
    QCOMPARE(KcSoundData::peakLevels(view(fading, 2), 882), uint32_t(8192) << 16);
    QCOMPARE(KcSoundData::peakLevels(KcRecentSamples{}, 882), 0u);
}

void TestKcSoundData::copyRecentTakesNewestWholeFrames()
{
    std::vector<float> data;
    for (int i = 0; i < 10; ++i) {
        data.push_back(i / 32768.0f);
        data.push_back(-i / 32768.0f);
    }
    const KcRecentSamples wrapped{data.data(), 6, data.data() + 12, 4, 2};
    short shorts[9];
    std::fill(std::begin(shorts), std::end(shorts), short(99));
    // 18 bytes hold four whole stereo frames of 16-bit samples.
    QCOMPARE(KcSoundData::copyRecent(wrapped, shorts, 18, false), 16);
    const short expected[] = {6, -6, 7, -7, 8, -8, 9, -9, 99};
    QVERIFY(std::equal(std::begin(shorts), std::end(shorts), expected));
    float floats[40];
    QCOMPARE(KcSoundData::copyRecent(wrapped, floats, sizeof floats, true), 80);
    QCOMPARE(floats[0], 0.0f);
    QCOMPARE(floats[19], -9 / 32768.0f);
    QCOMPARE(KcSoundData::copyRecent(wrapped, floats, 7, true), 0);
    std::vector<float> loud = {2.0f, -2.0f, NAN, 0.5f};
    QCOMPARE(KcSoundData::copyRecent(view(loud, 2), shorts, 8, false), 8);
    QCOMPARE(shorts[0], short(32767));
    QCOMPARE(shorts[1], short(-32768));
    QCOMPARE(shorts[2], short(0));
    QCOMPARE(shorts[3], short(16384));
}

QTEST_GUILESS_MAIN(TestKcSoundData)
#include "tst_kcsounddata.moc"
