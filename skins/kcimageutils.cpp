/*
 * Builds icons, fits pixmaps into a given size and tints colours. colorizeColor and colorizeImage
 * share one tint rule, so a text colour and an equal pixel come out alike.
 */
#include "skins/kcimageutils.h"

#include <QPainter>

#include <algorithm>

namespace
{

// Channels at most this far apart are a grey (a body, a panel, a text),
// which a tint leaves alone: only the accents take the skin colour.
constexpr int NeutralSpread = 16;

// One channel triple through the tint rule.
inline void tint(int &r, int &g, int &b, int overlayR, int overlayG, int overlayB)
{
    const int low = std::min({r, g, b});
    if (std::max({r, g, b}) - low <= NeutralSpread)
        return;
    // The lowest channel stays as a grey base and the spread scales the overlay: (153, 51, 51) has
    // spread 0.4, so overlay (200, 100, 0) gives (131, 91, 51). No result exceeds the old highest
    // channel, so values stay within 0 to 255.
    const double spread = double(std::max({r, g, b}) - low) / 255.0;
    r = int(overlayR * spread + low);
    g = int(overlayG * spread + low);
    b = int(overlayB * spread + low);
}

} // namespace

QIcon createIcon(const QString &fileA, const QString &fileB)
{
    QIcon icon;
    icon.addFile(fileA, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(fileB, QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

QPixmap fitPixmap(const QPixmap &source, const QSize &target)
{
    if (source.isNull() || target.isEmpty() || source.width() <= 0 || source.height() <= 0)
        return QPixmap();
    const float rw = float(source.width()) / float(target.width());
    const float rh = float(source.height()) / float(target.height());
    QSize canvasSize = source.size();
    QPoint place(0, 0);
    // The canvas takes the target's proportions around the unscaled source: 100x50 for a 50x50
    // target has rw 2 and rh 1, so it gets a 100x100 canvas and sits at y 25.
    if (rh < rw) {
        canvasSize = QSize(qRound(target.width() * rw), qRound(target.height() * rw));
        place.setY((canvasSize.height() - source.height()) / 2);
    } else if (rh > rw) {
        canvasSize = QSize(qRound(target.width() * rh), qRound(target.height() * rh));
        place.setX((canvasSize.width() - source.width()) / 2);
    }
    QPixmap canvas(canvasSize);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before canvas is scaled.
        QPainter painter(&canvas);
        painter.drawPixmap(place, source);
    }
    return canvas.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QColor colorizeColor(const QColor &color, const QColor &overlay)
{
    int r = color.red(), g = color.green(), b = color.blue();
    tint(r, g, b, overlay.red(), overlay.green(), overlay.blue());
    return QColor(r, g, b, color.alpha());
}

QImage colorizeImage(const QImage &image, const QColor &overlay)
{
    // ARGB32 is not premultiplied, so tint sees the true channel values and alpha can be kept
    // unchanged.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const int overlayR = overlay.red(), overlayG = overlay.green(), overlayB = overlay.blue();
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            tint(r, g, b, overlayR, overlayG, overlayB);
            line[x] = (pixel & 0xff000000u) | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b);
        }
    }
    return result;
}
