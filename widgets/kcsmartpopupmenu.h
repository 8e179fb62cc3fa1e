#ifndef KCSMARTPOPUPMENU_H
#define KCSMARTPOPUPMENU_H

#include <QMenu>

// A popup menu that closes on a press outside its whole tree of open menus
// and closes that whole tree after an item is picked in any of its levels.
//
// Outside presses are Qt's popup machinery on Linux: the menu is a Qt::Popup,
// so X11 grabs the pointer while it is open and the press closes the menu.
// A press on a window of this application is handed on to that window once
// the menu closed; a press on another application's window closes the menu
// but is taken by the grab.
//
// A release on a separator closes nothing.
//
// The first menu of a tree to be shown is the current (root) menu until it
// hides or is destroyed. Every left or right press inside the tree decides
// whether the following release closes the tree: yes on an enabled plain
// item, no on a separator, a disabled item, a submenu item or empty menu
// space. The decision is forgotten when a root menu is shown and after each
// release, so a menu opened by a press never acts on an earlier menu's press.
// GUI thread only.
class KcSmartPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit KcSmartPopupMenu(QWidget *parent = nullptr);
    ~KcSmartPopupMenu() override;

    // The action under a point in this menu's coordinates; null for none.
    // Skinned menus answer with their own row geometry.
    virtual QAction *actionAt(const QPoint &point) const;

    // The root of the open menu tree; null when no menu is open.
    static KcSmartPopupMenu *currentMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Decides from a left or right press whether the following release
    // closes the tree; skinned menus that take presses themselves call it.
    static void notePress(QMouseEvent *event);

private:
    enum class PressPlace { Item, Inside, Outside };
    static PressPlace placeOf(const QPoint &globalPos);

    static KcSmartPopupMenu *current;
    static bool releaseFlag;
};

#endif // KCSMARTPOPUPMENU_H
