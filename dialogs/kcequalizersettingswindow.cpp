#include "dialogs/kcequalizersettingswindow.h"

KcEqualizerSettingsWindow::KcEqualizerSettingsWindow(QWidget *parent) : KcSettingsDialog(parent) {}

void KcEqualizerSettingsWindow::applySettings(int) {}
