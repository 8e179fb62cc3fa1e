#ifndef KCCOLOREDFONT_H
#define KCCOLOREDFONT_H

#include <QColor>
#include <QFont>
#include <QString>

// A font with the colour of its text and an optional overlay (the skin
// colour) that tints it. Skin font properties hold it as one line of text:
//
//   family;pointSize;pixelSize;bold;italic;textARGB;overlayARGB
//
// one of the two sizes filled, bold and italic "1" or "0", colours as
// unsigned decimal ARGB, the overlay empty when there is none (for example
// "Tahoma;;11;1;0;4294967295;"). A family containing ";" cannot be written.
//
// Whoever changes textColor or overlayColor directly invalidates
// blendedColor. GUI thread only (QFont).
class KcColoredFont : public QFont
{
public:
    // The application font, opaque black, 12 pixels.
    KcColoredFont();
    // The application font read from text; a font without a pixel size
    // (a point size or none) gets 12 pixels.
    explicit KcColoredFont(const QString &text);

    // Resets the colours to opaque black without overlay, then reads text.
    // Text of fewer than 6 or more than 7 fields leaves the font as it was;
    // sizes of 0 or less are ignored; a colour that is not a number is 0; an
    // overlay of 0 or empty means none.
    void fromString(const QString &text);
    QString toString() const;

    // textColor, or with an overlay the tinted colour (kept until either
    // colour changes).
    const QColor &color() const;

    QColor textColor;
    mutable QColor blendedColor;
    QColor overlayColor;
};

#endif // KCCOLOREDFONT_H
