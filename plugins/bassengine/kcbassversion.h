#ifndef KCBASSVERSION_H
#define KCBASSVERSION_H

#include <QString>

// The version text of a library version word: its four bytes from the most
// to the least significant, each in lower-case hexadecimal without leading
// zeros, joined by "." (0x02040900 -> "2.4.9.0", a byte 10 -> "a").
QString bassVersionText(quint32 version);

#endif // KCBASSVERSION_H
