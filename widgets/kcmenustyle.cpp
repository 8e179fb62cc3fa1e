/*
 * Answers two of the toolkit's layout questions for a skinned menu, the size of an item and the
 * menu's margins, with the menu's own figures. Other widgets, other metrics and an unskinned menu
 * get the answers of the proxied style.
 */
#include "widgets/kcmenustyle.h"

#include "widgets/kcmenu.h"

#include <QStyleOptionMenuItem>

KcMenuStyle::KcMenuStyle(KcMenu *givenMenu) : QProxyStyle(), menu(givenMenu)
{
    // The base constructor takes a style, not a parent; ownership by the menu starts here.
    setParent(menu);
}

QSize KcMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                    const QWidget *widget) const
{
    if (type == CT_MenuItem && widget == menu && menu->isSkinned()) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        const bool separator = item && item->menuItemType == QStyleOptionMenuItem::Separator;
        return QSize(menu->rowWidth(), separator ? menu->separatorHeight() : menu->rowHeight());
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int KcMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (widget == menu && menu->isSkinned()) {
        switch (metric) {
        // The skin's frame already lies in the contents margins; margins from the style would come
        // on top and shift the toolkit's rectangles off the painted rows.
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
