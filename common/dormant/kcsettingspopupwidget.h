#ifndef KCSETTINGSPOPUPWIDGET_H
#define KCSETTINGSPOPUPWIDGET_H

#include "common/dormant/kcpopupwidget.h"

// A pop-up that follows settings changes: onApplySettings hands the changed
// settings parts to applySettings, except while an application is already
// running (a change this pop-up writes itself). GUI thread only.
class KcSettingsPopupWidget : public KcPopupWidget
{
    Q_OBJECT
public:
    explicit KcSettingsPopupWidget(QWidget *parent = nullptr);

    // Re-reads the settings parts named in parts.
    virtual void applySettings(int parts) = 0;

protected Q_SLOTS:
    void onApplySettings(int parts);

private:
    bool applying = false;
};

#endif // KCSETTINGSPOPUPWIDGET_H
