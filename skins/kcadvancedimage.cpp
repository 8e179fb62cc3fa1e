/*
 * Holds one source image and makes screen pixmaps from it, cached by scale. pixmap looks in the
 * cache and calls build on a miss; build recolours and scales a copy, so the source stays as
 * loaded. With autoCache on, a one-second timer runs clearUnusedCache to drop old entries.
 */
#include "skins/kcadvancedimage.h"

#include "skins/kcimageutils.h"

#include <algorithm>
#include <vector>

namespace
{

// Reads each pixel as a 32-bit QRgb, so the caller checks the format first. An image without
// pixels counts as opaque.
bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return false;
    }
    return true;
}

// A picture read with an alpha channel it does not use is held without one:
// the screen's pixmap of it then shares the image's pixels, where it would
// otherwise hold an opaque copy of its own.
void dropUnusedAlpha(QImage &image)
{
    // At alpha 255 premultiplied and plain colours are equal, so the pixels can be relabelled as
    // RGB32 without converting them.
    if ((image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) &&
        isOpaque(image))
        image.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace

KcAdvancedImage::KcAdvancedImage(int givenAutoCache, QObject *parent)
    : QObject(parent), autoCache(givenAutoCache)
{
    if (autoCache) {
        connect(&timer, &QTimer::timeout, this, &KcAdvancedImage::clearUnusedCache);
        timer.start(1000);
    }
}

KcAdvancedImage::KcAdvancedImage(const QImage &source, int givenAutoCache, QObject *parent)
    : QObject(parent), image(source), autoCache(givenAutoCache)
{
    dropUnusedAlpha(image);
    if (autoCache) {
        build(1.0);
        connect(&timer, &QTimer::timeout, this, &KcAdvancedImage::clearUnusedCache);
        timer.start(1000);
    }
}

KcAdvancedImage::~KcAdvancedImage()
{
    clearCache();
}

bool KcAdvancedImage::load(const QString &fileName, const char *format)
{
    if (!image.load(fileName, format))
        return false;
    dropUnusedAlpha(image);
    if (autoCache)
        build(1.0);
    return true;
}

bool KcAdvancedImage::loadFromData(const QByteArray &data, const char *format)
{
    if (!image.loadFromData(data, format))
        return false;
    dropUnusedAlpha(image);
    if (autoCache)
        build(1.0);
    return true;
}

bool KcAdvancedImage::save(const QString &fileName, const char *format) const
{
    return image.save(fileName, format);
}

bool KcAdvancedImage::save(QIODevice *device, const char *format) const
{
    return image.save(device, format);
}

QPixmap *KcAdvancedImage::pixmap(double scale)
{
    // build makes no entry for a null image, so without this check the lookup below would end in
    // dereferencing cache.end().
    if (image.isNull())
        return nullptr;
    auto found = cache.find(scale);
    if (found == cache.end()) {
        build(scale);
        found = cache.find(scale);
    }
    return found->second.pixmap.get();
}

void KcAdvancedImage::clearCache()
{
    cache.clear();
}

// Works in two ticks: the first clears the mark that build set, the next drops the entry. A hit in
// pixmap does not renew the mark.
void KcAdvancedImage::clearUnusedCache()
{
    // Scales are collected first because erasing inside the loop would invalidate its iterator.
    std::vector<double> unused;
    for (auto &[scale, entry] : cache) {
        if (entry.used)
            entry.used = false;
        else
            unused.push_back(scale);
    }
    for (double scale : unused)
        cache.erase(scale);
}

void KcAdvancedImage::build(double scale)
{
    if (image.isNull())
        return;
    QImage source = color.isValid() ? colorizeImage(image, color) : image;
    // A 20x10 image at scale 1.5 asks for 30x15; at 1.0 the size already matches and scaling is
    // skipped.
    const QSize size(qRound(image.width() * scale), qRound(image.height() * scale));
    if (size != source.size())
        source = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Entry &entry = cache[scale];
    // Frees any pixmap held for this scale, so pointers handed out for it earlier become invalid.
    entry.pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(source, Qt::AutoColor));
    entry.used = true;
}
