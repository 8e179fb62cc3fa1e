#ifndef KCTAGLIMITS_H
#define KCTAGLIMITS_H

#include <QString>

namespace library
{

// How much of a text read from a tag the library keeps. A tag's frame may
// hold megabytes, and every view that shows a title lays it out: the short
// fields (title, artist, album, composer, genre) keep as much as a station's
// protocol lets a title have, the long ones (comment, lyrics) what their
// views lay out without a stall. The track creator and the entities' setters
// cut what they are given, so every provider's text passes here.
//
// Any thread; the functions keep no state. A text within its limit is
// returned as it is; a longer one loses its end, never half a character.
class KcTagLimits
{
public:
    static constexpr qsizetype ShortText = 4096;
    static constexpr qsizetype LongText = 32768;

    static QString cut(const QString &text, qsizetype limit);
    static QString shortText(const QString &text) { return cut(text, ShortText); }
    static QString longText(const QString &text) { return cut(text, LongText); }
    // How many of length bytes of 8-bit text of any code page to decode for
    // a text of at most limit characters: no code page takes more than four
    // bytes for one.
    static int rawBytes(int length, qsizetype limit);
};

} // namespace library

#endif // KCTAGLIMITS_H
