// Times KcRussianEncodingDetector::detect over 100,000 tag strings of 8 to 64
// bytes: Russian phrases in Windows-1251, KOI8-R, IBM 866 and UTF-8, cut to a
// random length. Prints the share answered with the code page the string was
// written in, then the time per string (best of five rounds).
#include "plugins/cyrillicdetector/kcrussianencodingdetector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextCodec>

#include <cstdio>
#include <vector>

namespace
{

// Plain UTF-8 literals that makeSamples() decodes with fromUtf8(), so this source must stay saved
// as UTF-8.
const char *const words[] = {"звезда", "по",      "имени",  "солнце",    "группа", "крови",  "осень",
                             "пачка",  "сигарет", "песня",  "без",       "слов",   "город",  "золотой",
                             "я",      "хочу",    "быть",   "с",         "тобой",  "кино",   "время",
                             "любовь", "ночь",    "дорога", "последний", "герой",  "верить", "небо"};
const char *const codecs[] = {"Windows-1251", "KOI8-R", "IBM 866", "UTF-8"};

struct Sample {
    QByteArray data;
    QByteArray codec;
};

std::vector<Sample> makeSamples(int count)
{
    // The fixed seed gives the same strings on each run, which keeps results comparable.
    QRandomGenerator random(2012);
    std::vector<Sample> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The upper bound is exclusive, so lengths run from 8 to 64.
        const int length = random.bounded(8, 65);
        // Deals the code pages out in turn: of 100,000 samples each gets 25,000.
        const char *codec = codecs[i % std::size(codecs)];
        QString text;
        QByteArray data;
        while (data.size() < length) {
            text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]) + QLatin1Char(' ');
            // Encodes the whole text again after each added word, because the loop counts encoded
            // bytes: a Cyrillic letter takes two in UTF-8 and one in the other three.
            data = QTextCodec::codecForName(codec)->fromUnicode(text);
        }
        // The cut may fall inside a UTF-8 letter: "звезда " is 13 bytes, and at length 9 four
        // letters and half of the fifth remain.
        data.truncate(length);
        samples.push_back({data, codec});
    }
    return samples;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    KcRussianEncodingDetector detector;
    const std::vector<Sample> samples = makeSamples(100000);

    qint64 bytes = 0;
    int right = 0;
    for (const Sample &s : samples) {
        bytes += s.data.size();
        // The first key of the result counts as the answer and must match the spelling in codecs
        // exactly. This pass stays outside the timed rounds.
        right += detector.detect(s.data.constData(), int(s.data.size())).firstKey() == s.codec;
    }

    // Negative means no round has been timed yet, so the first one always sets it.
    qint64 best = -1;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const Sample &s : samples)
            detector.detect(s.data.constData(), int(s.data.size()));
        const qint64 elapsed = timer.nsecsElapsed();
        if (best < 0 || elapsed < best)
            best = elapsed;
    }

    std::printf("strings: %zu\n", samples.size());
    std::printf("mean_bytes: %.1f\n", double(bytes) / samples.size());
    std::printf("right_code_page_percent: %.2f\n", 100.0 * right / samples.size());
    std::printf("detect_ns_per_string: %.1f\n", double(best) / samples.size());
    return 0;
}
