#ifndef KCOPAQUEPICTURE_H
#define KCOPAQUEPICTURE_H

class QPixmap;

// Whether every pixel of the picture is fully opaque. A widget that covers
// itself with such a picture can repaint without its window behind it
// (Qt::WA_OpaquePaintEvent).
bool isOpaquePicture(const QPixmap &picture);

#endif // KCOPAQUEPICTURE_H
