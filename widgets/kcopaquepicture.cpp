/*
 * Decides by the pixels themselves: a picture without an alpha channel passes at once, otherwise
 * the scan stops at the first pixel with alpha below 255.
 */
#include "widgets/kcopaquepicture.h"

#include <QImage>
#include <QPixmap>

bool isOpaquePicture(const QPixmap &picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}
