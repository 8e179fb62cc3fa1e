#ifndef KCPLUGINENTRY_H
#define KCPLUGINENTRY_H

#include <QPixmap>
#include <QString>
#include <QUuid>

// The plug-in manager's record of a plug-in it has loaded at least once;
// kept after the plug-in is unloaded, so that it can be listed and enabled
// again. The getter fields are copied from the plug-in at every load.
struct KcPluginEntry {
    QUuid id;
    QString name;
    QString description;
    QString version;
    QString vendor;
    QString filePath;
    bool customizable = false;
    int type = 0;  // KePluginType
    QUuid ownerId; // the prototype loader that loaded it
    QPixmap icon;
    QPixmap image;
};

#endif // KCPLUGINENTRY_H
