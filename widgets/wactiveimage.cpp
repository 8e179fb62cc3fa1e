/*
 * Shows a picture in a frame whose size comes from the skin's geometry property rather than from a
 * pixmap. slotSetImage scales once to the widget's current size, so applySkin has to come first;
 * painting prefers the picture and falls back to the Base pixmap.
 */
#include "widgets/wactiveimage.h"

#include "common/kcsystemfunctions.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"

#include <QMouseEvent>
#include <QPainter>

WActiveImage::WActiveImage(QWidget *parent) : WAbstractSkinWidget(parent) {}

void WActiveImage::applySkin()
{
    setGeometry(property(SkinPropertyGeometry).toRect());
}

void WActiveImage::slotSetImage(const QPixmap &image)
{
    // A null image is stored as it is and brings the Base pixmap back.
    picture = image.isNull() ? image : image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    update();
}

void WActiveImage::removeImage()
{
    picture = QPixmap();
    update();
}

void WActiveImage::mouseReleaseEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

void WActiveImage::paintEvent(QPaintEvent *)
{
    const QVariant colour = property(SkinPropertyColor);
    const QSize frame = property(SkinPropertyGeometry).toRect().size();
    const QMargins margins = marginsFromRect(property(SkinPropertyMargins).toRect());
    QPainter painter(this);
    painter.setPen(colour.isValid() ? colour.value<QColor>() : QColor(Qt::black));
    painter.setBrush(Qt::NoBrush);
    // A one pixel outline covers one more than the rectangle's size, so a frame of 100 by 80 is
    // drawn as 99 by 79.
    if (!frame.isEmpty())
        painter.drawRect(QRect(QPoint(0, 0), frame - QSize(1, 1)));
    const QRect target(margins.left(), margins.top(), frame.width() - margins.right(),
                       frame.height() - margins.bottom());
    const QPixmap *base = pixmap(SkinPixmapBase);
    if (!picture.isNull())
        painter.drawPixmap(target, picture);
    else if (base && !base->isNull())
        painter.drawPixmap(target, *base);
    // Ended first, because a widget takes one active painter at a time and drawSkinSelection gets
    // the widget itself.
    painter.end();
    drawSkinSelection(this);
}
