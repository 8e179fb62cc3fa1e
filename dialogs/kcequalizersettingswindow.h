#ifndef KCEQUALIZERSETTINGSWINDOW_H
#define KCEQUALIZERSETTINGSWINDOW_H

#include "dialogs/kcsettingsdialog.h"

// The equalizer settings window. Its controls keep what the user set while
// the player settings change elsewhere.
class KcEqualizerSettingsWindow : public KcSettingsDialog
{
    Q_OBJECT
public:
    explicit KcEqualizerSettingsWindow(QWidget *parent = nullptr);

protected:
    // Leaves the window's controls as they are.
    void applySettings(int parts) override;
};

#endif // KCEQUALIZERSETTINGSWINDOW_H
