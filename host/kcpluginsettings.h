#ifndef KCPLUGINSETTINGS_H
#define KCPLUGINSETTINGS_H

#include <QByteArray>
#include <QUuid>

// The saved settings of one plug-in: its own settings blob (empty for a
// plug-in without settings) and whether the user keeps it enabled.
struct KcPluginSettings {
    QUuid id;
    QByteArray settings;
    bool enabled = false;
};

#endif // KCPLUGINSETTINGS_H
