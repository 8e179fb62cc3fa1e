#ifndef KCIMAGECROPFRAME_H
#define KCIMAGECROPFRAME_H

#include <QFrame>
#include <QPixmap>

class QPropertyAnimation;
class QRubberBand;

// Shows a picture with a crop rectangle that glides to an anchor (1 top
// left .. 9 bottom right) or to a given rectangle. Frame coordinates are
// picture coordinates moved by (2, 2). When the rectangle has arrived, the
// cropped part is reported. GUI thread only.
class KcImageCropFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcImageCropFrame(QWidget *parent = nullptr);

    // Fixes the frame at the picture's size plus 4 px and puts the band on
    // the largest square at the top left.
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    // When > 0 the crop height is the width times ratio, else half the
    // picture's height.
    void setAspectRatio(double ratio) { aspectRatio = ratio; }
    bool isAnchored() const { return anchored; }
    QPropertyAnimation *bandAnimation() const { return animation; }

Q_SIGNALS:
    void anchorChanged(int type);
    void cropChanged(const QPixmap &croppedPixmap, const QRect &croppedRect);

public Q_SLOTS:
    void setCropAnchor(int type);
    void setCropRect(const QRect &cropRect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void glideTo(const QRect &target);
    void reportCrop();

    QPixmap m_pixmap;
    QRubberBand *band;
    QPropertyAnimation *animation;
    double aspectRatio = 0;
    bool anchored = false;
};

#endif // KCIMAGECROPFRAME_H
