/*
 * Turns one list of weights for small-letter pairs into a sorted byte-pair table for each of three
 * code pages, and looks pairs up in them. The constructor spells each pair in three
 * capitalisations through letterByte and sorts the result. table hands out the finished tables,
 * and find searches them by the same ordering, keyLess, that sorted them.
 */
#include "plugins/cyrillicdetector/kcletterpairtable.h"

#include "plugins/cyrillicdetector/kcletterpairdata.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{

// KOI8-R bytes of the capitals А to Я; each small letter is 0x20 below its capital.
constexpr unsigned char koi8Capitals[32] = {0xE1, 0xE2, 0xF7, 0xE7, 0xE4, 0xE5, 0xF6, 0xFA, 0xE9, 0xEA, 0xEB,
                                            0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF2, 0xF3, 0xF4, 0xF5, 0xE6, 0xE8,
                                            0xE3, 0xFE, 0xFB, 0xFD, 0xFF, 0xF9, 0xF8, 0xFC, 0xE0, 0xF1};

// The byte of a small letter (U+0430 to U+044F), as capital or small, in the code page.
constexpr unsigned char letterByte(KcLetterPairTable::CodePage codePage, char16_t letter, bool capital)
{
    const int index = letter - u'а';
    switch (codePage) {
    case KcLetterPairTable::Windows1251:
        return 0xC0 + index + (capital ? 0 : 0x20);
    case KcLetterPairTable::Koi8R:
        return koi8Capitals[index] - (capital ? 0 : 0x20);
    case KcLetterPairTable::Ibm866:
        if (capital)
            return 0x80 + index;
        // Small letters lie in two separate blocks here: п, index 15, is 0xAF, while р, index 16,
        // is 0xE0.
        return index < 16 ? 0xA0 + index : 0xE0 + index - 16;
    }
    return 0;
}

constexpr bool keyLess(const KcLetterPairRecord &a, const KcLetterPairRecord &b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

} // namespace

constexpr KcLetterPairTable::KcLetterPairTable(CodePage codePage) : m_records{}
{
    // The loop below writes three records for each weight without a bounds check. A longer list
    // would overrun m_records and a shorter one would leave zeroed records in it.
    static_assert(std::size(letterPairWeights) == pairCount);
    int n = 0;
    for (const KcLetterPairWeights &w : letterPairWeights) {
        for (const auto &[firstCapital, secondCapital] :
             {std::pair{true, true}, {true, false}, {false, false}}) {
            m_records[n++] = {letterByte(codePage, w.first, firstCapital),
                              letterByte(codePage, w.second, secondCapital), w.inner, w.start, w.end};
        }
    }
    // find depends on this order; the code pages place letters differently, so each table needs
    // its own sort.
    std::sort(m_records.begin(), m_records.end(), keyLess);
}

const KcLetterPairTable &KcLetterPairTable::table(CodePage codePage) noexcept
{
    static constexpr KcLetterPairTable windows1251Table(Windows1251);
    static constexpr KcLetterPairTable koi8RTable(Koi8R);
    static constexpr KcLetterPairTable ibm866Table(Ibm866);
    switch (codePage) {
    case Koi8R:
        return koi8RTable;
    case Ibm866:
        return ibm866Table;
    case Windows1251:
        break;
    }
    return windows1251Table;
}

const KcLetterPairRecord *KcLetterPairTable::find(unsigned char first, unsigned char second) const noexcept
{
    // keyLess compares only the two bytes, so the zero weights of the key play no part.
    const KcLetterPairRecord key{first, second, 0, 0, 0};
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), key, keyLess);
    // lower_bound gives the first record not below the key, which for an absent pair is a
    // neighbour or the end; hence both bytes are compared again.
    if (it == m_records.end() || it->first != first || it->second != second)
        return nullptr;
    return &*it;
}
