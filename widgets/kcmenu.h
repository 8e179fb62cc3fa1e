#ifndef KCMENU_H
#define KCMENU_H

#include "widgets/kaskinable.h"
#include "widgets/kcmenupictures.h"
#include "widgets/kcsmartpopupmenu.h"

class KcMenuStyle;

// A popup menu drawn from the skin's menu element. Skinned mode needs the
// element's Base, Up and Down pictures: each holds five rows of states one
// below the other (normal, hovered, pressed, disabled, disabled hovered);
// the rows of the menu are a fifth of the Base's height, the first cut
// from Up and the last from Down. Header, Footer, Left and Right frame the
// rows; Arrow and Switch hold four frames side by side. Without an element
// or one of the three pictures it is the plain popup menu.
//
// Its pictures and fonts are cut when the skin or the size changes while
// it is shown, or when it is shown after such a change (a menu never
// opened holds none); a paint only draws them. A skinned submenu opens at
// its parent row's top-right corner. A left release on an enabled item
// hides the menu, then triggers the item.
// GUI thread only.
class KcMenu : public KcSmartPopupMenu, public KaSkinable
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcMenu(QWidget *parent = nullptr);

    using KaSkinable::property;
    using KaSkinable::setProperty;
    using QObject::property;
    using QObject::setProperty;

    void setSkinElement(KcSkinElement *element) override;
    void applySkin() override;

    QSize sizeHint() const override;
    QAction *actionAt(const QPoint &point) const override;
    // The action's row in skinned mode; a null rectangle otherwise.
    QRect actionGeometry(QAction *action) const;
    void paintItem(QAction *action, QPainter *painter, const QPixmap &row, int x, int y, int state) const;

    bool isSkinned() const;
    int rowHeight() const;
    int separatorHeight() const;
    // Width of the rows: the size hint's width inside the side margins.
    int rowWidth() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Drops the pictures and fonts; cuts them again for the current skin
    // and size at once if the menu is shown, else when it is next shown.
    void cutPictures();
    void cutDuePictures();
    int rowHeightOf(const QAction *action) const;
    int stateOf(const QAction *action, const QAction *hovered) const;

    KcMenuStyle *menuStyle;
    Qt::MouseButton pressedButton = Qt::NoButton;
    QPoint popupPosition;
    KcMenuPictures pictures;
    bool picturesDue = true;
};

// Gives a menu the element, then every KcMenu below it, to any depth.
void applyMenuSkin(KcMenu *menu, KcSkinElement *element);
// The same for a menu that may be a KcMenu; other menus are left alone.
void applyMenuSkin(QMenu *menu, KcSkinElement *element);

#endif // KCMENU_H
