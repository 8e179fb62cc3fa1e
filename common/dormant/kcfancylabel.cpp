/*
 * Turns a left-button release inside the label into linkActivated, after QLabel has handled the
 * event; releasing outside cancels the click.
 */
#include "common/dormant/kcfancylabel.h"

#include <QMouseEvent>

KcFancyLabel::KcFancyLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void KcFancyLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT linkActivated();
}
