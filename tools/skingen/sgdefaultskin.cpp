/*
 * Assembles the complete skin model from the section builders. They share one SgArt, which keeps
 * probe colours distinct across the whole skin. The colour marks are set once the nodes exist, and
 * the screenshot is made last.
 */
#include "sgdefaultskin.h"

#include "sgpreview.h"
#include "sgproperties.h"
#include "sgwindows.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// The skin colour tints every picture with a Multicolored mark; the preset
// grid keeps its explicit 0: recolouring a picture that large is slow.
void markMulticolored(SgNode &node)
{
    // A node that already has the property keeps its value, but its children are still visited.
    if (!node.property("Multicolored"))
        node.properties << sgp::integer("Multicolored", 1);
    for (SgNode &c : node.containers)
        markMulticolored(c);
    for (SgNode &e : node.elements)
        markMulticolored(e);
}

} // namespace

SgSkin sgDefaultSkin(bool probe, const QString &name, const QString &fontPath)
{
    SgArt art(probe);
    SgSkin skin;
    skin.name = name;
    skin.global = sgGlobalSection(art);
    skin.menus << sgContextMenu(art);
    skin.windows << sgPlayerWindow(art) << sgPlaylistWindow(art) << sgEqualizerWindow(art)
                 << sgQuickInfoWindow(art) << sgTrayControlWindows(art);
    markMulticolored(skin.global);
    for (SgNode &m : skin.menus)
        markMulticolored(m);
    for (SgNode &w : skin.windows)
        markMulticolored(w);
    if (!fontPath.isEmpty()) {
        QFile file(fontPath);
        // A font file that cannot be opened leaves skin.fonts empty, just as an empty path does.
        if (file.open(QIODevice::ReadOnly)) {
            const QString fileName = QFileInfo(fontPath).fileName();
            skin.fonts << SgFont{fileName, fileName, file.readAll()};
        }
    }
    // Rendered from the finished model, then squeezed to exactly 160 x 70 whatever its
    // proportions.
    skin.screenshot = sgPlayerPicture(skin).scaled(160, 70, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return skin;
}
