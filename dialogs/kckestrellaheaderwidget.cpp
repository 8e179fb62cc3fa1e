#include "dialogs/kckestrellaheaderwidget.h"

#include <QPainter>

KcKestrellaHeaderWidget::KcKestrellaHeaderWidget(QWidget *parent) : QWidget(parent) {}

void KcKestrellaHeaderWidget::setImage(const QPixmap &pixmap)
{
    image = pixmap;
    update();
}

void KcKestrellaHeaderWidget::setTitle(const QString &title)
{
    caption = title;
    update();
}

void KcKestrellaHeaderWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap((width() - image.width()) / 2, 0, image);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(0, 0, width(), height() - 6), Qt::AlignHCenter | Qt::AlignBottom, caption);
    painter.end();
    QWidget::paintEvent(event);
}
