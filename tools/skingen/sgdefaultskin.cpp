#include "sgdefaultskin.h"

#include "sgpreview.h"
#include "sgwindows.h"

#include <QFile>
#include <QFileInfo>

SgSkin sgDefaultSkin(bool probe, const QString &name, const QString &fontPath)
{
    SgArt art(probe);
    SgSkin skin;
    skin.name = name;
    skin.global = sgGlobalSection(art);
    skin.menus << sgContextMenu(art);
    skin.windows << sgPlayerWindow(art) << sgPlaylistWindow(art) << sgEqualizerWindow(art)
                 << sgQuickInfoWindow(art) << sgTrayControlWindows(art);
    if (!fontPath.isEmpty()) {
        QFile file(fontPath);
        if (file.open(QIODevice::ReadOnly)) {
            const QString fileName = QFileInfo(fontPath).fileName();
            skin.fonts << SgFont{fileName, fileName, file.readAll()};
        }
    }
    skin.screenshot = sgPlayerPicture(skin).scaled(160, 70, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return skin;
}
