/*
 * Connects the dialog to the settings store; onApplySettings() drops announcements that arrive
 * while applying is set, including those applySettings() itself causes.
 */
#include "dialogs/kcsettingsdialog.h"

#include "core/kcplayersettings.h"

KcSettingsDialog::KcSettingsDialog(QWidget *parent) : QDialog(parent)
{
    connect(KcPlayerSettings::instance(), &KcPlayerSettings::settingsChanged, this,
            &KcSettingsDialog::onApplySettings);
}

void KcSettingsDialog::onApplySettings(int parts)
{
    if (applying)
        return;
    applying = true;
    applySettings(parts);
    applying = false;
}
