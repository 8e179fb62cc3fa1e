/*
 * A tool button that paints its colour on its face and asks for a new one when clicked. Only a
 * colour picked by the user is reported with colorChanged; setColor just repaints.
 */
#include "common/dormant/kccolorbutton.h"

#include <QPainter>

KcColorButton::KcColorButton(QWidget *parent)
    : QToolButton(parent), chooseColor([](const QColor &initial, QWidget *owner, const QString &title,
                                          QColorDialog::ColorDialogOptions options) {
          return QColorDialog::getColor(initial, owner, title, options);
      })
{
    connect(this, &QToolButton::clicked, this, &KcColorButton::slotEditColor);
}

void KcColorButton::setBackgroundCheckered(bool checkered)
{
    d.backgroundCheckered = checkered;
    update();
}

void KcColorButton::setColor(const QColor &color)
{
    if (color == d.color)
        return;
    d.color = color;
    update();
}

void KcColorButton::slotEditColor()
{
    const QColor chosen = chooseColor(d.color, this, QString(), QColorDialog::ShowAlphaChannel);
    // QColorDialog returns an invalid colour when it is cancelled; that and an unchanged choice
    // are not reported.
    if (!chosen.isValid() || chosen == d.color)
        return;
    setColor(chosen);
    Q_EMIT colorChanged(chosen);
}

void KcColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // Drawn after the button itself and inset by 4 pixels, so its border stays visible.
    painter.fillRect(rect().adjusted(4, 4, -4, -4), d.color);
}
