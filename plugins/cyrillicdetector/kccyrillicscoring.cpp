/*
 * Guesses the encoding of Russian bytes by trying the strictest evidence first. codecName asks for
 * UTF-16, then UTF-8 by a tolerant score or a strict check, and only then compares how well the
 * letter pairs fit each 8-bit code page. That order matters, because the pair totals always yield
 * some code page, even for Unicode bytes. inLatinWord stands apart from this choice and lets a
 * caller reject an 8-bit answer.
 */
#include "plugins/cyrillicdetector/kccyrillicscoring.h"

#include "plugins/cyrillicdetector/kcletterpairtable.h"

namespace
{

constexpr double missingPairWeight = -2.0;

bool isWordStart(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '(' || c == '"' || c == '\'';
}

// The sets for start and end differ: "(" only opens a word, while ")" and the sentence marks only
// close one. A hyphen closes a word too, but the pair after it is not counted as a start.
bool isWordEnd(unsigned char c)
{
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '"':
    case '\'':
    case ')':
    case ',':
    case '-':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

// The number of consecutive 1 bits directly below the top bit of a byte of 0x80 or more.
int leadingOnesAfterTop(unsigned char b)
{
    int n = 0;
    for (unsigned char mask = 0x40; mask && (b & mask); mask >>= 1)
        ++n;
    return n;
}

} // namespace

QByteArray KcCyrillicScoring::codecName(const char *data, int length) noexcept
{
    if (isUtf16(data, length))
        return QByteArrayLiteral("UTF-16");
    // The two tests complement each other. "Да" (D0 94 D0 B0) scores 2, and longer Cyrillic text
    // passes even with a cut-off last character; a lone dash (E2 80 94) scores 0 and passes only
    // the strict check.
    if (utf8Score(data, length) >= 2 || isMultiByteUtf8(data, length))
        return QByteArrayLiteral("UTF-8");
    const std::array<double, 3> totals = letterPairTotals(data, length);
    const double windows1251 = totals[KcLetterPairTable::Windows1251];
    const double koi8R = totals[KcLetterPairTable::Koi8R];
    const double ibm866 = totals[KcLetterPairTable::Ibm866];
    // Both comparisons are strict, so ties fall towards Windows-1251. Plain ASCII has no pairs,
    // leaves all totals at 0 and ends there.
    if (koi8R < ibm866 && windows1251 < ibm866)
        return QByteArrayLiteral("IBM 866");
    if (windows1251 < koi8R)
        return QByteArrayLiteral("KOI8-R");
    return QByteArrayLiteral("Windows-1251");
}

bool KcCyrillicScoring::inLatinWord(const char *data, int length) noexcept
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    // An index outside the data counts as not Latin, so the first and last bytes need no check of
    // their own.
    const auto latin = [&](int i) {
        return i >= 0 && i < length &&
               ((bytes[i] >= 'A' && bytes[i] <= 'Z') || (bytes[i] >= 'a' && bytes[i] <= 'z'));
    };
    for (int i = 0; i < length; ++i) {
        if (bytes[i] >= 0x80 && (latin(i - 1) || latin(i + 1)))
            return true;
    }
    return false;
}

bool KcCyrillicScoring::isUtf16(const char *data, int length) noexcept
{
    if (length <= 0 || length % 2 != 0)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    // Reading two bytes is within bounds, since an even length above 0 is at least 2.
    if ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))
        return true;
    // Cyrillic letters in UTF-16 have the high byte 0x04, so low bytes alternate with letter
    // bytes. "Да" in little-endian order is 14 04 30 04: two runs, and length / 2 is 2, which is
    // enough. Adjacent low bytes count as one run.
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < length; ++i) {
        const bool low = bytes[i] < 0x0F;
        if (low && !inRun)
            ++runs;
        inRun = low;
    }
    return runs >= length / 2;
}

int KcCyrillicScoring::utf8Score(const char *data, int length) noexcept
{
    enum Mode { None, AfterD0, AfterD1 };
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    int score = 0;
    int pending = 0;
    Mode mode = None;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (b < 0x80)
            continue;
        if (pending > 0) {
            if ((b & 0xC0) == 0x80) {
                --pending;
                // D0 90 to D0 BF are А to п, D1 80 to D1 8F are р to я. Ё (D0 81) and ё (D1 91)
                // lie outside both ranges: they neither add nor cost a point.
                if ((mode == AfterD0 && (b & 0x3F) >= 0x10) || (mode == AfterD1 && (b & 0x3F) <= 0x0F))
                    ++score;
            } else {
                --score;
                // A negative count is the number of continuation bytes still owed by the broken
                // sequence; that many strays pass unpunished, so one break costs one point. With 2
                // pending it becomes -1, with 1 pending it becomes 0.
                pending = 1 - pending;
                mode = None;
            }
            continue;
        }
        const int n = leadingOnesAfterTop(b);
        if (n == 0) {
            if (pending < 0)
                ++pending;
            else
                --score;
        } else if (n == 6) {
            --score;
        } else {
            pending = n;
            if (b == 0xD0)
                mode = AfterD0;
            else if (b == 0xD1)
                mode = AfterD1;
        }
    }
    return score;
}

bool KcCyrillicScoring::isMultiByteUtf8(const char *data, int length) noexcept
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    bool multiByte = false;
    for (int i = 0; i < length;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int size = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
        if (size == 0 || i + size > length)
            return false;
        // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for sizes 2, 3 and 4.
        // For E2 80 94 the code grows from 0x2 to 0x80 to 0x2014.
        char32_t code = lead & (0xFF >> (size + 1));
        for (int k = 1; k < size; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        const char32_t smallest = size == 2 ? 0x80 : size == 3 ? 0x800 : 0x10000;
        // The lead byte alone cannot rule these out: E0 80 80 has a valid lead but decodes to 0,
        // below the 0x800 a three-byte form needs.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        multiByte = true;
        i += size;
    }
    return multiByte;
}

std::array<double, 3> KcCyrillicScoring::letterPairTotals(const char *data, int length) noexcept
{
    static constexpr KcLetterPairTable::CodePage codePages[] = {
        KcLetterPairTable::Windows1251, KcLetterPairTable::Koi8R, KcLetterPairTable::Ibm866};
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    std::array<double, 3> totals{};
    // Pairs overlap, so a separate word of three letters gives two: the first weighed as a start,
    // the second as an end.
    for (int i = 0; i + 1 < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i + 1] < 0x80)
            continue;
        const bool start = i == 0 || isWordStart(bytes[i - 1]);
        // Start takes precedence, so a word of just two letters is weighed once, as a start.
        const bool end = !start && (i + 2 == length || isWordEnd(bytes[i + 2]));
        for (const KcLetterPairTable::CodePage codePage : codePages) {
            const KcLetterPairRecord *record =
                KcLetterPairTable::table(codePage).find(bytes[i], bytes[i + 1]);
            if (!record)
                totals[codePage] += missingPairWeight;
            else
                totals[codePage] += start ? record->start : end ? record->end : record->inner;
        }
    }
    return totals;
}
