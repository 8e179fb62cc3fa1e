/*
 * Narrows the common Qt loader to one plug-in kind; it adds no state and no hooks, so loading
 * alone calls nothing on the plug-in.
 */
#ifndef KCENCODINGDETECTORPLUGINLOADER_H
#define KCENCODINGDETECTORPLUGINLOADER_H

#include "host/kaqtpluginloader.h"

namespace encoding
{

// Loads encoding-detector plug-ins (kind 64).
class KcEncodingDetectorPluginLoader : public KaQtPluginLoader
{
public:
    int type() const override;
    KiPluginLoader *create() override;

protected:
    KiPlugin *cast(QObject *root) const override;
};

} // namespace encoding

#endif // KCENCODINGDETECTORPLUGINLOADER_H
