#ifndef KIPLUGIN_H
#define KIPLUGIN_H

#include "sdk/keplugintype.h"

#include <QPixmap>
#include <QString>
#include <QUuid>

// Base of every plug-in interface. No base class, no data, not a
// QObject. The order of the virtual operations is a contract between
// separately built libraries: never reorder, insert or remove.
//
// A plug-in's root object derives first from QObject, then from the interface
// of its kind; the player reaches the interface with dynamic_cast from the root
// QObject. Interfaces live in the shared sdk library with default visibility
// and an out-of-line destructor, so their type_info is unique across dlopen.
//
// The references point into the plug-in's KcPluginInfo and stay valid while
// the plug-in is loaded; callers copy what they keep. GUI thread only.
//
// The name and the description may be given untranslated, marked with
// QT_TR_NOOP in the root object's class: the player translates them in that
// context whenever it shows them, so that they follow a change of language.
class KiPlugin
{
public:
    virtual ~KiPlugin();
    virtual int type() const = 0; // KePluginType
    virtual const QUuid &uuid() const = 0;
    virtual const QString &name() const = 0;
    virtual const QString &description() const = 0;
    virtual const QString &version() const = 0;
    virtual const QString &vendor() const = 0;
    virtual const QPixmap &icon() const = 0;
    virtual const QPixmap &image() const = 0;
};

#endif // KIPLUGIN_H
