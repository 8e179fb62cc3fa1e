/*
 * Finds the translation context of a plug-in from its class and looks its texts up there, falling
 * back to the text as given.
 */
#include "host/kcpluginentry.h"

#include "sdk/kiplugin.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

QString KcPluginEntry::shown(const QString &text) const
{
    return kcPluginText(context, text);
}

QByteArray kcPluginContext(const KiPlugin *plugin)
{
    // KiPlugin need not be a QObject, hence the cast across to one; a null plug-in also ends in an
    // empty context.
    const auto *object = dynamic_cast<const QObject *>(plugin);
    return object ? QByteArray(object->metaObject()->className()) : QByteArray();
}

QString kcPluginText(const QByteArray &context, const QString &text)
{
    if (context.isEmpty() || text.isEmpty())
        return text;
    return QCoreApplication::translate(context.constData(), text.toUtf8().constData());
}
