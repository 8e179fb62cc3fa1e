#include "skins/kcskinmanager.h"

#include "skins/kabaseskin.h"
#include "skins/kiskinfactory.h"

#include <QCoreApplication>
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
    qDeleteAll(skins);
    skins.clear();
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
    if (!folder.isEmpty() && folder != skinsPath)
        skinsPath = folder;
}

void KcSkinManager::setDefaultSkinsPath(const QString &path)
{
    if (scanning) {
        qWarning("KcSkinManager::setDefaultSkinsPath: called during a scan; ignored");
        return;
    }
    const QString folder = canonicalFolder(path);
    if (folder.isEmpty() || folder == defaultSkinsPath)
        return;
    defaultSkinsPath = folder;
    rebuild();
}

bool KcSkinManager::isSkin(KaBaseSkin *probe, const QFileInfo &entry, QString *path)
{
    if (entry.isDir()) {
        *path = entry.absoluteFilePath() + QStringLiteral("/skin.xml");
        return probe->loadInfo(*path, false);
    }
    const QString suffix = entry.suffix().toLower();
    if (!entry.isFile() || (suffix != QLatin1String("skin") && suffix != QLatin1String("ktskin")))
        return false;
    *path = entry.absoluteFilePath();
    return probe->loadInfo(*path, encryptedPackages);
}

void KcSkinManager::rebuild()
{
    qDeleteAll(skins);
    skins.clear();
    current = nullptr;
    if (!factory)
        return;
    scanning = true;
    const std::unique_ptr<KaBaseSkin> probe(factory->createSkin());
    const QFileInfoList entries = QDir(defaultSkinsPath)
                                      .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives,
                                                     QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QString path;
        if (!isSkin(probe.get(), entry, &path))
            continue;
        auto *info = new KcSkinInfo;
        info->index = int(skins.size());
        info->name = probe->name;
        info->screenshot = probe->screenshot;
        info->version = probe->version;
        info->author = probe->author;
        info->path = path;
        info->type = probe->type;
        skins.insert(info->index, info);
    }
    scanning = false;
}

KaBaseSkin *KcSkinManager::skin(const QString &name, bool clearPreviousMark, bool bypassCache)
{
    if (scanning) {
        qWarning("KcSkinManager::skin: called during a scan; no skin");
        return nullptr;
    }
    KcSkinInfo *info = nullptr;
    for (KcSkinInfo *candidate : std::as_const(skins)) {
        if (candidate->name == name) {
            info = candidate;
            break;
        }
    }
    if (!info || !factory)
        return nullptr;
    if (!bypassCache) {
        if (KaBaseSkin *cached = cache.value(info->path))
            return cached;
        if (!keepLoadedSkins)
            dropCache();
    }
    KaBaseSkin *loaded = factory->createSkin();
    if (!loaded->load(info->path, encryptedPackages)) {
        delete loaded;
        return nullptr;
    }
    if (!bypassCache)
        cache.insert(info->path, loaded);
    if (clearPreviousMark && current)
        current->current = false;
    info->current = true;
    current = info;
    return loaded;
}

void KcSkinManager::dropCache()
{
    qDeleteAll(cache);
    cache.clear();
}
