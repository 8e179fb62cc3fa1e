#ifndef KCCYRILLICSCORING_H
#define KCCYRILLICSCORING_H

#include <QByteArray>

#include <array>

// The tests that tell the encoding of a short piece of Russian text: UTF-16,
// a plausibility score for UTF-8, and letter-pair totals for the 8-bit code
// pages. Pure functions of their arguments; any thread. The data are read
// for exactly length bytes and need no terminator.
class KcCyrillicScoring
{
public:
    // The codec name for the bytes: "UTF-16", "UTF-8", "Windows-1251", "KOI8-R"
    // or "IBM 866". Empty input is "Windows-1251".
    static QByteArray codecName(const char *data, int length) noexcept;

    // True for even, non-empty data that begin with a UTF-16 byte-order mark
    // or have at least length / 2 runs of bytes below 0x0F.
    static bool isUtf16(const char *data, int length) noexcept;

    // Rises by one for every well-formed two-byte Cyrillic letter А to я and
    // falls by one for every broken sequence; 2 or more means UTF-8.
    static int utf8Score(const char *data, int length) noexcept;

    // True for well-formed UTF-8 (no overlong forms, surrogates or code
    // points past U+10FFFF) that holds at least one multi-byte character:
    // Unicode text such as "\xE2\x80\x94" (an em dash), Greek or Japanese,
    // which no 8-bit Russian title spells.
    static bool isMultiByteUtf8(const char *data, int length) noexcept;

    // The sums of letter-pair weights over every pair of bytes of 0x80 or more,
    // indexed by KcLetterPairTable::CodePage; -2.0 for each pair a table lacks.
    static std::array<double, 3> letterPairTotals(const char *data, int length) noexcept;

    // True when a byte of 0x80 or more stands next to a Latin letter A to Z
    // or a to z: a word of Latin letters with an accented one ("Bj\xF6rk"),
    // which no Russian text has.
    static bool inLatinWord(const char *data, int length) noexcept;
};

#endif // KCCYRILLICSCORING_H
