#ifndef KCSKINSCANNER_H
#define KCSKINSCANNER_H

#include "skins/kcskininfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QThread>

class KiSkinFactory;

// Reads the information of every skin directly in a folder (packages: files
// whose last suffix is "skin" or "ktskin" in any letter case; skin folders:
// folders whose "skin.xml" reads) on a thread of its own, in name order with
// folders first, so that no package is opened or decoded on the GUI thread.
// The factory makes one probe skin on the scanning thread; it must not be
// used by anyone else meanwhile. Started by the skin manager, which waits
// for it with its event loop turning.
class KcSkinScanner : public QThread
{
    Q_OBJECT

public:
    KcSkinScanner(const QString &folder, KiSkinFactory *factory, bool encryptedPackages);

    // What was found, without index or mark; complete once the thread ended.
    const QList<KcSkinInfo> &found() const { return skins; }
    // The packages, and folders with a "skin.xml", that are not skins: the
    // file by why it does not load; complete once the thread ended.
    const QMap<QString, QString> &refused() const { return refusals; }

protected:
    void run() override;

private:
    const QString folder;
    KiSkinFactory *const factory;
    const bool encryptedPackages;
    QList<KcSkinInfo> skins;
    QMap<QString, QString> refusals;
};

#endif // KCSKINSCANNER_H
