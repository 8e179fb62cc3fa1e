/*
 * Animates a rubber band over a picture and, once a glide ends, emits the part beneath it. Both
 * crop slots set up the glide through glideTo and then start it; setPixmap places the band
 * directly, without a report.
 */
#include "common/dormant/kcimagecropframe.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QRubberBand>

KcImageCropFrame::KcImageCropFrame(QWidget *parent)
    : QFrame(parent), band(new QRubberBand(QRubberBand::Rectangle, this)),
      animation(new QPropertyAnimation(band, "geometry", this))
{
    connect(animation, &QPropertyAnimation::finished, this, &KcImageCropFrame::reportCrop);
}

void KcImageCropFrame::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    const QSize size = pixmap.size() + QSize(4, 4);
    setMinimumSize(size);
    setMaximumSize(size);
    const int side = qMin(pixmap.width(), pixmap.height());
    band->setGeometry(2, 2, side, side);
    band->show();
    update();
}

void KcImageCropFrame::setCropAnchor(int type)
{
    const int w = m_pixmap.width();
    const int h = m_pixmap.height();
    QRect target;
    if (type >= 1 && type <= 9) {
        const int cw = w / 2;
        const int ch = aspectRatio > 0 ? int(cw * aspectRatio) : h / 2;
        // Anchors count row by row. For a 200 x 100 picture without a ratio, the crop is 100 x 50
        // and anchor 6 takes lefts[2] = 102 and tops[1] = 27.
        const int lefts[] = {2, (w - cw) / 2 + 2, w - cw + 2};
        const int tops[] = {2, (h - ch) / 2 + 2, h - ch + 2};
        target = QRect(lefts[(type - 1) % 3], tops[(type - 1) / 3], cw, ch);
    }
    anchored = true;
    glideTo(target);
    Q_EMIT anchorChanged(type);
    animation->start();
}

void KcImageCropFrame::setCropRect(const QRect &cropRect)
{
    anchored = false;
    glideTo(cropRect.translated(2, 2));
    animation->start();
}

void KcImageCropFrame::glideTo(const QRect &target)
{
    // Stopping a glide midway emits no finished signal, so only the last target is reported. The
    // new glide starts from wherever the band is now.
    animation->stop();
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(band->geometry());
    animation->setEndValue(target);
}

void KcImageCropFrame::reportCrop()
{
    const QRect rect = band->geometry().translated(-2, -2);
    Q_EMIT cropChanged(m_pixmap.copy(rect), rect);
}

void KcImageCropFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter(this).drawPixmap(2, 2, m_pixmap);
}
