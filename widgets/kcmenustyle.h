#ifndef KCMENUSTYLE_H
#define KCMENUSTYLE_H

#include <QProxyStyle>

class KcMenu;

// The application style with a skinned menu's row geometry: item rows as
// high as the skin's rows (separators as high as its separator picture)
// and as wide as the skinned menu, no panel or menu margins. The toolkit's
// own item rectangles, used for hover, keys and submenus, then match the
// rows the menu paints. Styles only skinned menus; owned by its menu.
class KcMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit KcMenuStyle(KcMenu *menu);

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    KcMenu *menu;
};

#endif // KCMENUSTYLE_H
