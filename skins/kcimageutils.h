#ifndef KCIMAGEUTILS_H
#define KCIMAGEUTILS_H

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The skin colour and small picture helpers. Any thread for the image and
// colour functions; the pixmap and icon functions need the GUI thread.

// An icon made of two files (a 32- and a 16-pixel picture of one icon), each
// at its own size, normal mode, off state.
QIcon createIcon(const QString &fileA, const QString &fileB);

// The source letter-boxed on transparency to the target's aspect ratio, at
// the target size. A null pixmap for an empty source or target.
QPixmap fitPixmap(const QPixmap &source, const QSize &target);

// The skin colour of one colour: with m the smallest channel of color and k
// the largest spread above m (0..1), each channel becomes the overlay's
// channel times k plus m, truncated; alpha stays that of color. Grey keeps
// its value, saturated colour takes the overlay.
QColor colorizeColor(const QColor &color, const QColor &overlay);

// colorizeColor applied to every pixel; the result is an ARGB32 image of
// the source's size, alpha copied unchanged.
QImage colorizeImage(const QImage &image, const QColor &overlay);

#endif // KCIMAGEUTILS_H
