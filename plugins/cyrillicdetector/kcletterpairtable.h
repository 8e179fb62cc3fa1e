#ifndef KCLETTERPAIRTABLE_H
#define KCLETTERPAIRTABLE_H

#include <array>
#include <span>

// Weights of one pair of Russian letters, given as small letters (U+0430 to
// U+044F, no ё): how common the pair is inside a word, at its start and at its
// end, as the base-10 logarithm of a count; -2.0 for never.
struct KcLetterPairWeights {
    char16_t first;
    char16_t second;
    double inner;
    double start;
    double end;
};

// One record of a table: a letter pair as two bytes of the table's code page.
struct KcLetterPairRecord {
    unsigned char first;
    unsigned char second;
    double inner;
    double start;
    double end;
};

// The letter-pair weights in the bytes of one 8-bit Russian code page. Every
// pair occurs as capital-capital, capital-small and small-small with the same
// weights; the records are sorted by (first, second) as unsigned bytes. The
// three tables are constant data built at compile time: nothing is read or
// allocated at run time, and any thread may use them.
class KcLetterPairTable
{
public:
    enum CodePage { Windows1251, Koi8R, Ibm866 };
    static constexpr int pairCount = 789;
    static constexpr int recordCount = 3 * pairCount;

    static const KcLetterPairTable &table(CodePage codePage) noexcept;

    // The record of the byte pair, or null when the pair is not in the table.
    const KcLetterPairRecord *find(unsigned char first, unsigned char second) const noexcept;
    std::span<const KcLetterPairRecord> records() const noexcept { return m_records; }

private:
    constexpr explicit KcLetterPairTable(CodePage codePage);

    std::array<KcLetterPairRecord, recordCount> m_records;
};

#endif // KCLETTERPAIRTABLE_H
