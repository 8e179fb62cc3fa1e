#ifndef KCSETTINGSMAINWINDOW_H
#define KCSETTINGSMAINWINDOW_H

#include <QMainWindow>

// A main window that follows settings changes: onApplySettings hands the
// changed settings parts to applySettings, except while an application is
// already running (a change this object writes itself). GUI thread only.
class KcSettingsMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit KcSettingsMainWindow(QWidget *parent = nullptr);

    // Re-reads the settings parts named in parts.
    virtual void applySettings(int parts) = 0;

protected Q_SLOTS:
    void onApplySettings(int parts);

private:
    bool applying = false;
};

#endif // KCSETTINGSMAINWINDOW_H
