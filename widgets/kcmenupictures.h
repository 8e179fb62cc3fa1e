#ifndef KCMENUPICTURES_H
#define KCMENUPICTURES_H

#include "skins/kccoloredfont.h"

#include <QList>
#include <QMargins>
#include <QPixmap>

class KaSkinable;

// What a skinned KcMenu draws, cut from its element for one size of the
// menu: the frame pieces stretched along the edges, the separator, one row
// per row picture (Base for the middle rows, Up for the first, Down for the
// last) and state (normal, hovered, pressed, disabled, disabled hovered),
// and the font of each state. The menu cuts it anew when its skin or its
// size changes; painting only reads it. GUI thread only.
class KcMenuPictures
{
public:
    static constexpr int States = 5;
    enum RowPicture { MiddleRow, FirstRow, LastRow, RowPictures };

    struct Piece {
        QPoint at;
        QPixmap picture;
    };

    // Cuts everything for a menu of size with the given frame margins, row
    // height and separator height.
    void cut(const KaSkinable &skin, const QSize &size, const QMargins &margins, int rowHeight,
             int separatorHeight);

    QList<Piece> frame;
    // The separator across the whole menu; null without one.
    QPixmap separator;
    // A row inside the side margins; null when its picture is missing.
    QPixmap rows[RowPictures][States];
    KcColoredFont fonts[States];
};

#endif // KCMENUPICTURES_H
