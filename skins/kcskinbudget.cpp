/*
 * Adds up the bytes and pixels a skin costs and refuses once a total passes its limit. Pictures
 * and fonts draw on the same pixel total, and an amount that takes a total over its limit stays
 * counted.
 */
#include "skins/kcskinbudget.h"

bool KcSkinBudget::takeFile(qint64 size, QString *why)
{
    bytes += size;
    if (bytes <= maxBytes)
        return true;
    *why = QStringLiteral("the skin's files come to over %1 MB in all").arg(maxBytes / (1024 * 1024));
    return false;
}

bool KcSkinBudget::takeFont(int pixelSize, QString *why)
{
    if (pixelSize > maxFontPixels) {
        *why = QStringLiteral("a font of %1 pixels, over the %2 a skin's font may have")
                   .arg(pixelSize)
                   .arg(maxFontPixels);
        return false;
    }
    // A font of 20 pixels counts 20 * 20 * 64 = 25600; the -1 of a font set in points counts
    // nothing.
    pixels += qint64(qMax(pixelSize, 0)) * qMax(pixelSize, 0) * fontGlyphs;
    if (pixels <= maxPixels)
        return true;
    *why = QStringLiteral("the skin's pictures and fonts come to over %1 million pixels in all")
               .arg(maxPixels / 1000000);
    return false;
}

bool KcSkinBudget::takePicture(const QSize &size, QString *why)
{
    if (size.isValid())
        pixels += qint64(size.width()) * size.height();
    if (pixels <= maxPixels)
        return true;
    *why =
        QStringLiteral("the skin's pictures come to over %1 million pixels in all").arg(maxPixels / 1000000);
    return false;
}
