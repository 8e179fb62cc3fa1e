#ifndef KCPLUGINENTRY_H
#define KCPLUGINENTRY_H

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QUuid>

// The plug-in manager's record of a plug-in it has loaded at least once;
// kept after the plug-in is unloaded, so that it can be listed and enabled
// again. The getter fields are copied from the plug-in at every load.
struct KcPluginEntry {
    // The name or the description in the current language (kcPluginText).
    QString shown(const QString &text) const;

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
    QByteArray context; // the translation context of the plug-in's texts
};

class KiPlugin;

// The translation context of a plug-in's texts: the class name of the
// plug-in object; empty for a plug-in that is no QObject.
QByteArray kcPluginContext(const KiPlugin *plugin);

// A plug-in's own text (its name, its description) in the current language.
// A plug-in gives these untranslated, marked in the context of its class
// (QT_TR_NOOP), so that they follow a change of language; a text that the
// installed translations do not know is shown as given.
QString kcPluginText(const QByteArray &context, const QString &text);

#endif // KCPLUGINENTRY_H
