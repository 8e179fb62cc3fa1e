#ifndef KCPLUGININFO_H
#define KCPLUGININFO_H

#include <QPixmap>
#include <QString>
#include <QUuid>

// The information record every plug-in builds when its root object is created
// and exposes unchanged through the KiPlugin getters. A null icon
// or image is shown as ":/plugin_icon.png" / ":/plugin_big_icon.png".
// QPixmap needs a QGuiApplication: plug-ins build the record when their root
// object is created, which happens after the application object exists.
struct KcPluginInfo {
    int type = 0; // KePluginType
    QUuid uuid;
    QString name;
    QString description;
    QString version;
    QString vendor;
    QPixmap icon;
    QPixmap image;
};

#endif // KCPLUGININFO_H
