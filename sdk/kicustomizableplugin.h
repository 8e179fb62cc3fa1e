#ifndef KICUSTOMIZABLEPLUGIN_H
#define KICUSTOMIZABLEPLUGIN_H

#include "sdk/kiplugin.h"

#include <QByteArray>

class QWidget;

// A plug-in with settings of its own. Whether a plug-in is
// customizable is decided by dynamic_cast from KiPlugin. GUI thread only.
class KiCustomizablePlugin : public KiPlugin
{
public:
    ~KiCustomizablePlugin() override;
    // A new parentless settings page on every call, owned by the caller.
    virtual QWidget *createSettingsWidget() = 0;
    // Applies a blob that saveSettings produced.
    virtual bool restoreSettings(const QByteArray &data) = 0;
    // Takes the values shown on a page from createSettingsWidget; callers
    // ignore the result.
    virtual bool applySettingsWidget(QWidget *widget) = 0;
    // The settings as a blob of the plug-in's own format.
    virtual QByteArray saveSettings() = 0;
};

#endif // KICUSTOMIZABLEPLUGIN_H
