#ifndef KCSKINBUDGET_H
#define KCSKINBUDGET_H

#include <QSize>
#include <QString>
#include <QtGlobal>

// What one skin may make the player read and decode in all while it loads,
// on top of the limits KcSkinFiles puts on each file and picture: a skin is
// untrusted input, and one small picture drawn by many elements is decoded
// once for each. Every picture counts its pixels each time it is decoded,
// every picture and font file its bytes each time it is read, and every
// font of an element what a view draws and caches of it: a line of
// fontGlyphs glyphs, each a square of its pixel size (a skin with every font
// 3000 pixels high took 655 MB). A font over maxFontPixels is refused on its
// own. The Default skin takes about a hundredth of either budget. GUI thread
// only.
class KcSkinBudget
{
public:
    // 64 million pixels: 256 MB of decoded pictures.
    static constexpr qint64 maxPixels = 64 * 1000 * 1000;
    static constexpr qint64 maxBytes = 128 * 1024 * 1024;
    static constexpr int maxFontPixels = 256;
    static constexpr int fontGlyphs = 64;

    // Counts a file of bytes read; false, with why, once the files read
    // come to more than maxBytes.
    bool takeFile(qint64 bytes, QString *why);
    // Counts a picture of size about to be decoded (an invalid size counts
    // nothing); false, with why, once the pictures come to more than
    // maxPixels.
    bool takePicture(const QSize &size, QString *why);
    // Counts a font pixelSize pixels high; false, with why, when it is
    // higher than maxFontPixels or the pictures and fonts come to more than
    // maxPixels.
    bool takeFont(int pixelSize, QString *why);

private:
    qint64 bytes = 0;
    qint64 pixels = 0;
};

#endif // KCSKINBUDGET_H
