#ifndef KCSKINMANAGER_H
#define KCSKINMANAGER_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class KcAudioPlayerSkin;
class KiSkinFactory;

// The catalogue of the skins in the skins folder and the default skin's
// folder: skin folders (a folder
// holding "skin.xml") and skin packages (zip archives named "*.skin" or
// "*.ktskin", in any letter case), one level deep. Loads a skin by name.
//
// Owns the factory and the skins it keeps loaded; a skin asked for with
// bypassCache belongs to the caller. The quit processor deletes the one
// manager directly. GUI thread only.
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
    // The skins folder and the folder of the default skin (one folder set as
    // both counts once): the catalogue is scanned again when either changes
    // to an existing folder; nothing when path is unchanged or does not exist.
    void setSkinsPath(const QString &path);
    void setDefaultSkinsPath(const QString &path);

    // The catalogue's skin names, in folder order.
    QStringList skinNames() const;
    // Loads the first catalogue skin of that name (case-sensitive); null when
    // there is none or it does not load.
    KcAudioPlayerSkin *skin(const QString &name, bool clearPreviousMark, bool bypassCache);

    // False: loaded skins are not kept between loads.
    bool keepLoadedSkins = true;
    // Whether package documents are enciphered.
    bool encryptedPackages = true;

private:
    struct Record {
        QString name;
        QString path;
        bool current = false;
    };

    static QString canonicalFolder(const QString &path);
    void scan();
    void dropCache();

    KiSkinFactory *factory = nullptr;
    QString skinsPath;
    QString defaultSkinsPath;
    QList<Record> records;
    QMap<QString, KcAudioPlayerSkin *> cache;
};

#endif // KCSKINMANAGER_H
