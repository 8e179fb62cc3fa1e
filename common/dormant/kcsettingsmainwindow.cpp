/*
 * Runs applySettings under a flag that drops, rather than queues, nested settings notifications.
 */
#include "common/dormant/kcsettingsmainwindow.h"

KcSettingsMainWindow::KcSettingsMainWindow(QWidget *parent) : QMainWindow(parent) {}

void KcSettingsMainWindow::onApplySettings(int parts)
{
    if (applying)
        return;
    applying = true;
    applySettings(parts);
    applying = false;
}
