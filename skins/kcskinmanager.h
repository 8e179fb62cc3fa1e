#ifndef KCSKINMANAGER_H
#define KCSKINMANAGER_H

#include "skins/kcskininfo.h"

#include <QMap>
#include <QString>

class KaBaseSkin;
class KiSkinFactory;

// The catalogue of installed skins: the packages (files whose last suffix is
// "skin" or "ktskin", in any letter case) and skin folders (folders whose
// "skin.xml" reads) directly in the catalogue folder, in name order with
// folders first. Loads a skin of the catalogue by its exact name.
//
// Owns the factory, the catalogue records and the skins it keeps loaded; a
// skin asked for with bypassCache belongs to the caller. The quit processor
// deletes the one manager directly. GUI thread only; a scan reads the
// folder on a worker (KcSkinScanner) while the event loop turns, and a call
// that arrives during a scan does nothing (warning) and answers null.
class KcSkinManager
{
public:
    // The one manager, created on first use; null again after its deletion.
    static KcSkinManager *instance();
    static bool exists();

    KcSkinManager();
    virtual ~KcSkinManager();
    KcSkinManager(const KcSkinManager &) = delete;
    KcSkinManager &operator=(const KcSkinManager &) = delete;

    // Takes ownership.
    void setSkinFactory(KiSkinFactory *factory);
    // The catalogue folder: when path names an existing folder other than
    // the current one (compared canonically), it is stored and the catalogue
    // rebuilt; otherwise nothing changes.
    void setDefaultSkinsPath(const QString &path);
    // The search folder, by the same rule, without a scan.
    void setSkinsPath(const QString &path);

    // The first catalogue skin named exactly name, loaded whole: from the
    // cache unless bypassCache, else made by the factory (and cached unless
    // bypassCache). Null when there is none or it does not load. Marks it
    // current, clearing the previous mark when clearPreviousMark.
    KaBaseSkin *skin(const QString &name, bool clearPreviousMark, bool bypassCache);

    // Why the last skin() answered null: the skin's name and file and what
    // failed in it.
    const QString &refusal() const { return lastRefusal; }

    // Marks the first catalogue skin named name as the current one, and no
    // other; no mark when there is none.
    void markCurrent(const QString &name);

    // The catalogue by index, read by the skin list.
    const QMap<int, KcSkinInfo *> &catalogue() const { return skins; }
    // The files of the catalogue folder that look like skins but do not
    // load, by why; each was logged once when the folder was read.
    const QMap<QString, QString> &refusedFiles() const { return refused; }

    // False: the cache holds at most one skin.
    bool keepLoadedSkins = true;
    // Whether package documents are enciphered (folder descriptions never).
    bool encryptedPackages = true;

private:
    static QString canonicalFolder(const QString &path);
    void rebuild();
    void dropCache();
    // Why skin() finds no skin called name: the refused file that seems to
    // hold it, or that no file does.
    QString unlistedRefusal(const QString &name) const;

    QString defaultSkinsPath;
    QMap<int, KcSkinInfo *> skins;
    QMap<QString, QString> refused;
    QString skinsPath;
    QMap<QString, KaBaseSkin *> cache;
    KcSkinInfo *current = nullptr;
    QString lastRefusal;
    KiSkinFactory *factory = nullptr;
    bool scanning = false;
};

#endif // KCSKINMANAGER_H
