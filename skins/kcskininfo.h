#ifndef KCSKININFO_H
#define KCSKININFO_H

#include <QPixmap>
#include <QString>

// The description of one skin found on disk, as the skin catalogue keeps it.
class KcSkinInfo
{
public:
    // Position in the catalogue, from 0.
    int index = 0;
    QString name;
    QPixmap screenshot;
    QString version;
    QString author;
    // What the skin is loaded from: the package, or the folder's "skin.xml".
    QString path;
    int type = 0;
    // Set on the skin loaded last.
    bool current = false;
};

#endif // KCSKININFO_H
