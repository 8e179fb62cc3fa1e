/*
 * Paints the banner and the caption itself and leaves the close button, a child widget, to draw on
 * top. The layout's stretches push that button into the top-right corner, and a click closes
 * whatever window holds the strip at that moment.
 */
#include "dialogs/kckestrellaheaderwidget.h"

#include "skins/kcadvancedimage.h"

#include <QBoxLayout>
#include <QPainter>

KcKestrellaHeaderWidget::KcKestrellaHeaderWidget(QWidget *parent)
    : QWidget(parent), banner(QStringLiteral(":/Images/KestrellaHeader.png")), closeButton(this)
{
    setMinimumHeight(banner.height());
    setMaximumHeight(banner.height());

    auto *row = new QHBoxLayout(this);
    row->addStretch(1);
    auto *corner = new QVBoxLayout;
    corner->addWidget(&closeButton);
    corner->addStretch(1);
    row->addLayout(corner);

    KcSkinPixmap picture;
    picture.image = new KcAdvancedImage(QImage(QStringLiteral(":/Images/CloseButton.png")), 1);
    picture.role = 1;
    closeElement.setPixmap(picture);
    closeButton.setSkinElement(&closeElement);

    // The window is taken at click time, so a form may nest the strip.
    connect(&closeButton, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void KcKestrellaHeaderWidget::setTitle(const QString &title)
{
    caption = title;
    update();
}

void KcKestrellaHeaderWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // In a strip 500 px wide, a 400 px banner starts at x = 50; in a narrower strip x turns
    // negative and both sides are cropped equally.
    painter.drawPixmap((width() - banner.width()) / 2, 0, banner);
    // The dim text of the skin, on the banner's dark ground.
    painter.setPen(QColor(140, 146, 156));
    // The rectangle stops 6 px above the lower edge, which keeps the caption off it.
    painter.drawText(QRect(0, 0, width(), height() - 6), Qt::AlignHCenter | Qt::AlignBottom, caption);
    QWidget::paintEvent(event);
}
