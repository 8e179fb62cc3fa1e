/*
 * Lets one applySettings call run at a time; notifications arriving inside it are dropped, not
 * queued.
 */
#include "common/dormant/kcsettingspopupwidget.h"

KcSettingsPopupWidget::KcSettingsPopupWidget(QWidget *parent) : KcPopupWidget(parent) {}

void KcSettingsPopupWidget::onApplySettings(int parts)
{
    if (applying)
        return;
    applying = true;
    applySettings(parts);
    applying = false;
}
