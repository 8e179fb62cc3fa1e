#ifndef WACTIVEIMAGE_H
#define WACTIVEIMAGE_H

#include "widgets/wabstractskinwidget.h"

#include <QPixmap>

// A clickable picture in an outlined frame (the cover of the current
// track). It takes its place and size from "Geometry", outlines that
// rectangle in "Color" (black without it) and draws the picture set at run
// time, or else "BasePixmap", scaled into the rectangle at (left, top) of
// width (width - right) and height (height - bottom), the four values from
// "Margins". A left release emits clicked(). GUI thread only.
class WActiveImage : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    explicit WActiveImage(QWidget *parent = nullptr);

    void applySkin() override;
    // The stored picture: the one last set, scaled to the widget's size then.
    QPixmap image() const { return picture; }

Q_SIGNALS:
    void clicked();

public Q_SLOTS:
    // Stores the picture scaled to the widget's current size, keeping its
    // aspect ratio; a null picture is stored as it is.
    void slotSetImage(const QPixmap &image);
    void removeImage();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture;
};

#endif // WACTIVEIMAGE_H
