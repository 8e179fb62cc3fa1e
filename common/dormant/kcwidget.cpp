/*
 * Emits retranslateUi on a LanguageChange event, after QWidget has handled the event.
 */
#include "common/dormant/kcwidget.h"

#include <QEvent>

KcWidget::KcWidget(QWidget *parent) : QWidget(parent) {}

void KcWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Q_EMIT retranslateUi();
}
