/*
 * Hands each announced settings change to the subclass, and drops any that arrives while the
 * object is applying or writing settings itself.
 */
#include "core/kcsettingsobject.h"

#include "core/kcplayersettings.h"

KcSettingsObject::KcSettingsObject(QObject *parent) : QObject(parent)
{
    connect(KcPlayerSettings::instance(), &KcPlayerSettings::settingsChanged, this,
            &KcSettingsObject::onApplySettings);
}

void KcSettingsObject::onApplySettings(int parts)
{
    if (applying)
        return;
    applying = true;
    applySettings(parts);
    applying = false;
}
