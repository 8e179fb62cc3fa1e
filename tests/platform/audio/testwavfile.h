/*
 * The samples and a fixed 44-byte header are built whole in memory, then written in one go each.
 * The sine writer only wraps the general one, handing it a function of the frame number.
 */
#ifndef TESTWAVFILE_H
#define TESTWAVFILE_H

// Writes 16-bit PCM WAVE files for tests, from a function giving the value
// (-1..1) of each frame and channel, or as a sine of the given frequency and
// amplitude (a constant level for frequency 0) on every channel.

#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <functional>

inline bool writeTestWavWith(const QString &path, double seconds, int rate, int channels,
                             const std::function<double(std::uint32_t frame, int channel)> &value)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Rounding keeps a product that lands just under a whole number from losing a frame: 3.9 s at
    // 44100 Hz gives 171990 frames.
    const std::uint32_t frames = std::uint32_t(std::llround(seconds * rate));
    const std::uint32_t dataBytes = frames * std::uint32_t(channels) * 2;
    QByteArray header(44, 0);
    auto put32 = [&](int at, std::uint32_t v) { qToLittleEndian(v, header.data() + at); };
    auto put16 = [&](int at, std::uint16_t v) { qToLittleEndian(v, header.data() + at); };
    memcpy(header.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 is added to the data.
    put32(4, 36 + dataBytes);
    memcpy(header.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, std::uint16_t(channels));
    put32(24, std::uint32_t(rate));
    put32(28, std::uint32_t(rate * channels * 2));
    put16(32, std::uint16_t(channels * 2));
    put16(34, 16);
    memcpy(header.data() + 36, "data", 4);
    put32(40, dataBytes);
    QByteArray data(int(dataBytes), 0);
    auto *samples = reinterpret_cast<std::int16_t *>(data.data());
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Nothing clamps the value, so it must stay within -1..1 to fit 16 bits; 0.5 becomes
        // 16384.
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = qToLittleEndian(std::int16_t(std::lrint(value(i, c) * 32767)));
    }
    return file.write(header) == 44 && file.write(data) == data.size();
}

inline bool writeTestWav(const QString &path, double seconds, int rate = 44100, int channels = 2,
                         double frequency = 440.0, double amplitude = 0.5)
{
    // The product is already a double when divided by the rate, so no fraction of a second is cut
    // off.
    return writeTestWavWith(path, seconds, rate, channels, [&](std::uint32_t frame, int) {
        return frequency > 0 ? amplitude * std::sin(2 * M_PI * frequency * frame / rate) : amplitude;
    });
}

#endif // TESTWAVFILE_H
