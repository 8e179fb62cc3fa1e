/*
 * Keeps a font together with its text colours and converts it to and from one line of text. Both
 * constructors end with a pixel size, and color mixes text colour and overlay on demand into a
 * cache that fromString clears.
 */
#include "skins/kccoloredfont.h"

#include "skins/kcimageutils.h"

#include <QStringList>

KcColoredFont::KcColoredFont() : textColor(QColor::fromRgba(0xff000000u))
{
    setPixelSize(12);
}

KcColoredFont::KcColoredFont(const QString &text)
{
    fromString(text);
    if (pixelSize() == -1)
        setPixelSize(12);
}

void KcColoredFont::fromString(const QString &text)
{
    textColor = QColor::fromRgba(0xff000000u);
    blendedColor = QColor();
    overlayColor = QColor();

    const QStringList parts = text.split(QLatin1Char(';'));
    // The colours are already reset at this point, even though the font itself stays as it was.
    if (parts.size() < 6 || parts.size() > 7)
        return;
    setFamily(parts.at(0));
    // A filled point size wins: the pixel field is then not read, even if the point size is 0 or
    // no number.
    if (!parts.at(1).isEmpty()) {
        const int points = parts.at(1).toInt();
        if (points > 0)
            setPointSize(points);
    } else {
        const int pixels = parts.at(2).toInt();
        if (pixels > 0)
            setPixelSize(pixels);
    }
    setWeight(parts.at(3).toInt() != 0 ? QFont::Bold : QFont::Normal);
    setStyle(parts.at(4).toInt() != 0 ? QFont::StyleItalic : QFont::StyleNormal);
    textColor = QColor::fromRgba(parts.at(5).toUInt());
    if (parts.size() == 7) {
        const QRgb overlay = parts.at(6).toUInt();
        if (overlay != 0)
            overlayColor = QColor::fromRgba(overlay);
    }
}

QString KcColoredFont::toString() const
{
    // Qt reports a point size of -1 for a font sized in pixels, so exactly one size field is
    // filled.
    const bool points = pointSize() != -1;
    return family() + QLatin1Char(';') + (points ? QString::number(pointSize()) : QString()) +
           QLatin1Char(';') + (points ? QString() : QString::number(pixelSize())) + QLatin1Char(';') +
           QLatin1Char(weight() > QFont::Normal ? '1' : '0') + QLatin1Char(';') +
           QLatin1Char(style() != QFont::StyleNormal ? '1' : '0') + QLatin1Char(';') +
           QString::number(textColor.rgba()) + QLatin1Char(';') +
           (overlayColor.isValid() ? QString::number(overlayColor.rgba()) : QString());
}

const QColor &KcColoredFont::color() const
{
    if (!overlayColor.isValid())
        return textColor;
    if (!blendedColor.isValid())
        blendedColor = colorizeColor(textColor, overlayColor);
    return blendedColor;
}
