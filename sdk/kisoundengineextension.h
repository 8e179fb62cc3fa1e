#ifndef KISOUNDENGINEEXTENSION_H
#define KISOUNDENGINEEXTENSION_H

#include "sdk/kiplugin.h"

#include <QList>
#include <QPair>

// A sound-engine extension, kind 16, loaded by the extension
// loader of the active sound engine. GUI thread only.
class KiSoundEngineExtension : public KiPlugin
{
public:
    ~KiSoundEngineExtension() override;
    // One pair per added format: (patterns separated by ";", description).
    virtual const QList<QPair<QString, QString>> &supportedFormats() const = 0;
};

#endif // KISOUNDENGINEEXTENSION_H
