#ifndef KCBASSEXTENSIONLOADER_H
#define KCBASSEXTENSIONLOADER_H

#include "sdk/kipluginloader.h"

#include <QString>

class KcBassExtension;

// Loads one add-on file as a KcBassExtension for the plug-in manager, which
// owns the loader. The destructor gives up a held extension (unloading the
// add-on). GUI thread only.
class KcBassExtensionLoader : public KiPluginLoader
{
public:
    KcBassExtensionLoader();
    ~KcBassExtensionLoader() override;

    QString fileName() const override;
    bool isLoaded() const override;
    KiPlugin *instance() override;
    int type() const override;
    KiPluginLoader *create() override;
    QStringList nameFilters() const override;
    bool loadFile(const QString &fileName) override;
    bool load() override;
    bool unload() override;

private:
    QString m_fileName;
    KcBassExtension *m_extension = nullptr;
};

#endif // KCBASSEXTENSIONLOADER_H
