#ifndef KCSETTINGSDIALOG_H
#define KCSETTINGSDIALOG_H

#include <QDialog>

// Base of the dialogs that show player settings: every change the settings
// store announces reaches applySettings() with its part bits. GUI thread.
class KcSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcSettingsDialog(QWidget *parent = nullptr);

protected Q_SLOTS:
    void onApplySettings(int parts);

protected:
    // Re-reads the settings groups whose bits are set in parts.
    virtual void applySettings(int parts) = 0;
};

#endif // KCSETTINGSDIALOG_H
