/*
 * Turns a skin's pictures into pixmaps ready to draw for one menu size. cut() replaces all its
 * results on each call: frame pieces and separator are stretched whole, while a row picture is
 * first cut down to the band of one state. Missing pictures and empty areas end as null pixmaps or
 * are left out of the frame list, and the painter has to expect that.
 */
#include "widgets/kcmenupictures.h"

#include "skins/kcskinelement.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kaskinable.h"

namespace
{
// In the order of the states: the pressed row takes the Selected font, and both disabled states
// share one.
constexpr int StateFonts[KcMenuPictures::States] = {SkinPropertyFont, SkinPropertyFontHovered,
                                                    SkinPropertyFontSelected, SkinPropertyFontDisabled,
                                                    SkinPropertyFontDisabled};
constexpr int RowRoles[KcMenuPictures::RowPictures] = {SkinPixmapBase, SkinPixmapUp, SkinPixmapDown};

// The role's picture stretched over area; null when the picture is missing
// or the area is empty.
QPixmap stretched(const KaSkinable &skin, int role, const QSize &area)
{
    const QPixmap *source = skin.pixmap(role);
    if (!source || source->isNull() || area.width() < 1 || area.height() < 1)
        return QPixmap();
    QPixmap piece(area);
    skin.renderPixmap(role, &piece);
    return piece;
}

// The row of a picture in one state: that state's band of the picture,
// stretched to width along the picture's regions.
QPixmap row(const KaSkinable &skin, int role, int state, int width, int height)
{
    const QPixmap *image = skin.pixmap(role);
    if (!image)
        return QPixmap();
    const KcSkinPixmap record = skin.skinElement()->pixmaps.value(role, KcSkinPixmap());
    QList<QRect> rects;
    for (const QRect &rect : record.rects)
        rects.append(QRect(rect.left(), rect.top(), rect.width(), height));
    QPixmap result(width, height);
    // A new pixmap has undefined content; whatever the stretching leaves uncovered has to be
    // transparent.
    result.fill(QColor(0, 0, 0, 0));
    const QPixmap cut = image->copy(QRect(0, state * height, width, height) & image->rect());
    stretchPixmap(&cut, &result, rects, record.direction);
    return result;
}
} // namespace

void KcMenuPictures::cut(const KaSkinable &skin, const QSize &size, const QMargins &margins, int rowHeight,
                         int separatorHeight)
{
    const int l = margins.left(), t = margins.top(), r = margins.right(), b = margins.bottom();
    const int w = size.width(), h = size.height();
    const int innerWidth = w - l - r, innerHeight = h - t - b;
    const QPixmap *footer = skin.pixmap(SkinPixmapFooter);
    // Pieces are appended below, so those of the previous cut must go first.
    frame.clear();
    const QList<QPair<int, QRect>> areas = {
        {SkinPixmapHeader, QRect(0, 0, w, t)},
        {SkinPixmapFooter, QRect(0, h - b, w, footer ? footer->height() : 0)},
        {SkinPixmapLeft, QRect(0, t, l, innerHeight)},
        {SkinPixmapRight, QRect(w - r, t, r, innerHeight)},
    };
    for (const auto &[role, area] : areas) {
        const QPixmap piece = stretched(skin, role, area.size());
        if (!piece.isNull())
            frame.append({area.topLeft(), piece});
    }
    separator = QPixmap();
    if (separatorHeight > 0) {
        separator = QPixmap(w, separatorHeight);
        skin.renderPixmap(SkinPixmapSeparator, &separator);
    }
    // The row height comes from Base and is applied to Up and Down as well, so their bands must be
    // equally high.
    for (int picture = 0; picture < RowPictures; ++picture)
        for (int state = 0; state < States; ++state)
            rows[picture][state] = innerWidth < 1 || rowHeight < 1
                                       ? QPixmap()
                                       : row(skin, RowRoles[picture], state, innerWidth, rowHeight);
    for (int state = 0; state < States; ++state)
        fonts[state] = KcColoredFont(skin.property(StateFonts[state]).toString());
}
