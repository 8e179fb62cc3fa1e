#ifndef KCSETTINGSDIALOG_H
#define KCSETTINGSDIALOG_H

#include <QDialog>

// Base of the dialogs that show player settings: every change the settings
// store announces reaches applySettings() with its part bits. GUI thread.
//
// While `applying` is true the dialog hears no announcement: it is set
// during applySettings() and by subclasses around their own settings
// writes, so that a dialog does not re-read what it just wrote.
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

    bool applying = false;
};

#endif // KCSETTINGSDIALOG_H
