#ifndef KCELIDEDTEXT_H
#define KCELIDEDTEXT_H

#include <QString>

class QFontMetrics;

// A text shortened to a width with an ellipsis at its end, as
// QFontMetrics::elidedText gives it, but laid out only as far as the width
// can show: elidedText lays out the whole text first, and a tag may hold
// thousands of characters a row or a label shows a few of. A drawn
// character takes at least a pixel, so a text is cut to as many characters
// as the width has pixels before it is measured.
//
// Any thread that may use the metrics' font (the GUI thread for a widget's).
// A width of zero or less gives an empty text.
class KcElidedText
{
public:
    static QString elideRight(const QFontMetrics &metrics, const QString &text, int width);
};

#endif // KCELIDEDTEXT_H
