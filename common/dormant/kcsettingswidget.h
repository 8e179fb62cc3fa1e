#ifndef KCSETTINGSWIDGET_H
#define KCSETTINGSWIDGET_H

#include <QWidget>

// A widget that follows settings changes: onApplySettings hands the
// changed settings parts to applySettings, except while an application is
// already running (a change this object writes itself). GUI thread only.
class KcSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcSettingsWidget(QWidget *parent = nullptr);

    // Re-reads the settings parts named in parts.
    virtual void applySettings(int parts) = 0;

protected Q_SLOTS:
    void onApplySettings(int parts);

private:
    bool applying = false;
};

#endif // KCSETTINGSWIDGET_H
