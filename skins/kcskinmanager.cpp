/*
 * Keeps the catalogue of skins found in a folder and the skins loaded from it. setDefaultSkinsPath
 * starts a scan that fills the catalogue and the list of refused files; skin() then looks a name
 * up in the catalogue, and loads it through the factory unless the cache has its path. The factory
 * must be set before the folder, as a scan without one lists nothing and setting it later starts
 * none.
 */
#include "skins/kcskinmanager.h"

#include "skins/kabaseskin.h"
#include "skins/kcskinscanner.h"
#include "skins/kcskinslog.h"
#include "skins/kiskinfactory.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace
{
// Reset by the destructor, so the next instance() makes a new manager.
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
    // The cached skins go while the factory that created them still exists.
    dropCache();
    delete factory;
    if (self == this)
        self = nullptr;
}

void KcSkinManager::setSkinFactory(KiSkinFactory *skinFactory)
{
    // The manager owns the factory; without this test, passing the same one again would delete it
    // and keep the dead pointer.
    if (skinFactory == factory)
        return;
    delete factory;
    factory = skinFactory;
}

QString KcSkinManager::canonicalFolder(const QString &path)
{
    const QFileInfo info(path);
    // Links and ".." are resolved, so two spellings of one folder compare equal in the setters,
    // which ignore the empty string.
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
    // rebuild() turns the event loop, so a call can arrive here in the middle of it.
    if (scanning) {
        qCWarning(lcSkins, "KcSkinManager::setDefaultSkinsPath: called during a scan; ignored");
        return;
    }
    const QString folder = canonicalFolder(path);
    if (folder.isEmpty() || folder == defaultSkinsPath)
        return;
    defaultSkinsPath = folder;
    rebuild();
}

void KcSkinManager::rebuild()
{
    qDeleteAll(skins);
    skins.clear();
    // It points into the catalogue just deleted.
    current = nullptr;
    if (!factory)
        return;
    // The folder is read and every package decoded on a worker; meanwhile
    // the event loop turns (the windows repaint) and calls that arrive
    // through it are refused.
    scanning = true;
    KcSkinScanner scanner(defaultSkinsPath, factory, encryptedPackages);
    QEventLoop loop;
    // Connected before the start, and delivered through this thread's event loop, so even a scan
    // that ends at once still stops the loop.
    QObject::connect(&scanner, &QThread::finished, &loop, &QEventLoop::quit);
    scanner.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // finished() is emitted while the thread is still winding up; it must have ended before the
    // scanner is destroyed.
    scanner.wait();
    for (const KcSkinInfo &found : scanner.found()) {
        auto *info = new KcSkinInfo(found);
        info->index = int(skins.size());
        skins.insert(info->index, info);
    }
    refused = scanner.refused();
    for (auto it = refused.cbegin(); it != refused.cend(); ++it)
        qCWarning(lcSkins).noquote()
            << QStringLiteral("KcSkinManager::rebuild: %1 is not listed: %2").arg(it.key(), it.value());
    scanning = false;
}

KaBaseSkin *KcSkinManager::skin(const QString &name, bool clearPreviousMark, bool bypassCache)
{
    if (scanning) {
        qCWarning(lcSkins, "KcSkinManager::skin: called during a scan; no skin");
        return nullptr;
    }
    KcSkinInfo *info = nullptr;
    for (KcSkinInfo *candidate : std::as_const(skins)) {
        if (candidate->name == name) {
            info = candidate;
            break;
        }
    }
    lastRefusal.clear();
    if (!info || !factory) {
        lastRefusal = unlistedRefusal(name);
        return nullptr;
    }
    // A bypassing call neither reads nor fills the cache, so its caller holds the only pointer and
    // must delete the skin. Cached skins belong to the manager.
    if (!bypassCache) {
        if (KaBaseSkin *cached = cache.value(info->path))
            return cached;
        // Deletes the skins handed out from the cache earlier, so their pointers end here, even if
        // the load below fails.
        if (!keepLoadedSkins)
            dropCache();
    }
    KaBaseSkin *loaded = factory->createSkin();
    if (!loaded->load(info->path, encryptedPackages)) {
        lastRefusal =
            QStringLiteral("skin \"%1\" (%2): %3")
                .arg(name, info->path,
                     loaded->refusal.isEmpty() ? QStringLiteral("it does not load") : loaded->refusal);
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

QString KcSkinManager::unlistedRefusal(const QString &name) const
{
    // A skin's file is usually named after it: the package "Blue.skin" or
    // the folder "Blue" holds the skin "Blue".
    for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
        const QFileInfo file(it.key());
        // completeBaseName() drops the last suffix only: "Blue.v2.skin" gives "Blue.v2".
        const QString fileName =
            file.fileName() == QLatin1String("skin.xml") ? file.dir().dirName() : file.completeBaseName();
        if (fileName.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("skin \"%1\" (%2): %3").arg(name, it.key(), it.value());
    }
    return QStringLiteral("skin \"%1\": no skin of that name in %2").arg(name, defaultSkinsPath);
}

void KcSkinManager::markCurrent(const QString &name)
{
    current = nullptr;
    for (KcSkinInfo *info : std::as_const(skins)) {
        // Only the first match is marked, as current is set from then on; an unknown name leaves
        // no skin marked.
        info->current = !current && info->name == name;
        if (info->current)
            current = info;
    }
}

void KcSkinManager::dropCache()
{
    qDeleteAll(cache);
    cache.clear();
}
