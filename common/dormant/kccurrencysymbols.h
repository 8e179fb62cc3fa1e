#ifndef KCCURRENCYSYMBOLS_H
#define KCCURRENCYSYMBOLS_H

#include <QString>

// One entry of the currency-symbol table: the first length (0..4) UTF-16
// units of units; length 0 means no symbol.
struct KcCurrencySymbol {
    quint16 length;
    char16_t units[4];
};

constexpr int currencySymbolCount = 168;

// Currency symbols by their place in a currency list.
extern const KcCurrencySymbol currencySymbols[currencySymbolCount];

// The symbol at index; empty for an entry without one or an index outside
// the table.
QString currencySymbol(int index);

#endif // KCCURRENCYSYMBOLS_H
