/*
 * Wraps applySettings in a flag, so notifications raised during it are dropped, not queued.
 */
#include "common/dormant/kcsettingswidget.h"

KcSettingsWidget::KcSettingsWidget(QWidget *parent) : QWidget(parent) {}

void KcSettingsWidget::onApplySettings(int parts)
{
    if (applying)
        return;
    applying = true;
    applySettings(parts);
    applying = false;
}
