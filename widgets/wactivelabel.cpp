/*
 * Lets the base label handle a release before a left one emits signalClicked().
 */
#include "widgets/wactivelabel.h"

#include <QMouseEvent>

void WActiveLabel::mouseReleaseEvent(QMouseEvent *event)
{
    WLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT signalClicked();
}
