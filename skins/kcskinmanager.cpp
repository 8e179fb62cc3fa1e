#include "skins/kcskinmanager.h"

#include "skins/kcaudioplayerskin.h"
#include "skins/kiskinfactory.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace
{
KcSkinManager *self = nullptr;
}

KcSkinManager *KcSkinManager::instance()
{
    if (!self)
        self = new KcSkinManager;
    return self;
}

bool KcSkinManager::exists()
{
    return self != nullptr;
}

KcSkinManager::KcSkinManager() = default;

KcSkinManager::~KcSkinManager()
{
    records.clear();
    dropCache();
    delete factory;
    if (self == this)
        self = nullptr;
}

void KcSkinManager::setSkinFactory(KiSkinFactory *skinFactory)
{
    if (skinFactory == factory)
        return;
    delete factory;
    factory = skinFactory;
}

QString KcSkinManager::canonicalFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

void KcSkinManager::setSkinsPath(const QString &path)
{
    const QString folder = canonicalFolder(path);
    if (folder.isEmpty() || folder == skinsPath)
        return;
    skinsPath = folder;
    scan();
}

void KcSkinManager::setDefaultSkinsPath(const QString &path)
{
    const QString folder = canonicalFolder(path);
    if (folder.isEmpty() || folder == defaultSkinsPath)
        return;
    defaultSkinsPath = folder;
    scan();
}

void KcSkinManager::scan()
{
    records.clear();
    if (!factory)
        return;
    const std::unique_ptr<KcAudioPlayerSkin> probe(factory->createSkin());
    QStringList folders{skinsPath};
    if (defaultSkinsPath != skinsPath)
        folders << defaultSkinsPath;
    folders.removeAll(QString());
    QFileInfoList entries;
    for (const QString &folder : std::as_const(folders))
        entries << QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : std::as_const(entries)) {
        QString path;
        bool encrypted = false;
        if (entry.isDir()) {
            path = entry.absoluteFilePath() + QStringLiteral("/skin.xml");
        } else {
            const QString suffix = entry.suffix().toLower();
            if (suffix != QLatin1String("skin") && suffix != QLatin1String("ktskin"))
                continue;
            path = entry.absoluteFilePath();
            encrypted = encryptedPackages;
        }
        if (probe->loadInfo(path, encrypted))
            records.append({probe->name(), path, false});
    }
}

QStringList KcSkinManager::skinNames() const
{
    QStringList names;
    for (const Record &record : records)
        names << record.name;
    return names;
}

KcAudioPlayerSkin *KcSkinManager::skin(const QString &name, bool clearPreviousMark, bool bypassCache)
{
    auto record = std::find_if(records.begin(), records.end(),
                               [&name](const Record &candidate) { return candidate.name == name; });
    if (record == records.end() || !factory)
        return nullptr;
    if (!bypassCache) {
        if (KcAudioPlayerSkin *cached = cache.value(record->path))
            return cached;
        if (!keepLoadedSkins)
            dropCache();
    }
    KcAudioPlayerSkin *loaded = factory->createSkin();
    const bool package = !record->path.endsWith(QLatin1String("/skin.xml"));
    if (!loaded->load(record->path, package && encryptedPackages)) {
        delete loaded;
        return nullptr;
    }
    if (!bypassCache)
        cache.insert(record->path, loaded);
    if (clearPreviousMark) {
        for (Record &other : records)
            other.current = false;
    }
    record->current = true;
    return loaded;
}

void KcSkinManager::dropCache()
{
    qDeleteAll(cache);
    cache.clear();
}
