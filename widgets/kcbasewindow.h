#ifndef KCBASEWINDOW_H
#define KCBASEWINDOW_H

#include "widgets/guienums.h"
#include "widgets/wabstractskinwidget.h"

#include <QColor>
#include <QList>
#include <QPixmap>

#include <memory>

class KcDockingGroup;
class KcHelperWindow;
class QBoxLayout;

// Base of the skinned top-level windows: frameless, painted from its
// element's Left, Right, Header, Base and Footer pixmaps (translucent unless
// these cover the whole window with opaque pixels), holding
// its containers in a frame of layouts (header / left, central, right /
// footer).
//
// It is dragged with the move buttons, together with the windows that follow
// it: that group snaps to the edges of the screen holding most of it (closer
// than 6 pixels) and stays inside the screens as a whole (partly on each of
// two is fine); otherwise the window snaps to the first of its snap windows
// that is not its slave (gaps up to 5 pixels). Who follows whom, docking and
// uniting are its docking group's (KcDockingGroup): a drag or resize that
// ends touching a snap window docks; released over a master candidate the
// window unites with it (unitedGeometry tells where); a united window
// dragged more than 5 pixels tears off through a helper frame. Resizable
// windows resize at their borders through a helper frame; Escape cancels.
//
// Windows are deleted with deleteLater: a menu run from one of their
// widgets may still be on the stack. GUI thread only. What the mouse does
// lies in kcbasewindowmouse.cpp, the rest in kcbasewindow.cpp.
class KcBaseWindow : public WAbstractSkinWidget
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    enum Behaviour {
        Movable = 0x1,
        Resizable = 0x2,
        Docks = 0x4,
        TearsOff = 0x8,
        Master = 0x10,
        // United, the window keeps its bottom border for resizing.
        ResizesUnitedAtBottom = 0x20,
        HidesOnDoubleClick = 0x40,
    };
    enum UniteSide {
        UniteRight = 0x1,
        UniteLeft = 0x4,
        UniteBelow = 0x8,
    };

    KcBaseWindow(Qt::Orientation outer, Qt::Orientation inner, QWidget *parent = nullptr);
    ~KcBaseWindow() override;

    void applySkin() override;

    Gui::Window windowId() const { return id; }
    int behaviour() const { return behaviourBits; }
    // Sets or clears the Behaviour bits in bits.
    void setBehaviour(int bits, bool on)
    {
        behaviourBits = on ? behaviourBits | bits : behaviourBits & ~bits;
    }
    Gui::WindowState state() const { return currentState; }
    void setState(Gui::WindowState state);

    // Places a container (a skinned widget of element id 2001-2006) in the
    // frame of layouts: 2001 and 2002 into the central layout at index (-1
    // appends), 2003 first and 2004 last in the vertical frame, 2005 first and
    // 2006 last in the horizontal frame. Indexes are clamped to the layout.
    void addWidget(QWidget *widget, int index);
    QBoxLayout *centralLayout() const { return central; }

    // The group of the windows related to this one; relating two windows
    // makes them one group.
    KcDockingGroup *dockingGroup() const { return docking.get(); }
    void addSnapWindow(KcBaseWindow *window);
    void addMasterCandidate(KcBaseWindow *window);
    QList<KcBaseWindow *> slaveWindows() const;
    KcBaseWindow *masterWindow() const;
    // Leaves the old master's slaves and joins the new one's; the state stays.
    void setMasterWindow(KcBaseWindow *window);

    int uniteSides() const { return sides; }
    void addUniteSide(int side);
    void removeUniteSide(int side);
    void setUniteSides(int sides);
    void clearUniteSides();

    void setMoveButtons(Qt::MouseButtons buttons) { moveButtons = buttons; }
    QColor helperColor() const { return helperFill; }

    // A united window follows its master by its united geometry, a docked
    // one by its dock offset; a free one stays.
    void updatePosition();
    // Takes the dock offset from where the window stands by its master.
    void calcDockPos();
    // The borders under a point in window coordinates (KcWindowSnap::Border).
    int borderAt(const QPoint &point) const;

    virtual void openWindow();
    virtual void closeWindow();
    virtual void updateUnitedGeometry();
    // Goes to the docked place by the master; a hidden window tells its
    // place all the same, so that the place stored for it stays by its
    // master.
    virtual void updateDockedPosition();
    virtual void checkUniteSide(KcBaseWindow *master, const QPoint &globalPos);
    virtual QRect unitedGeometry(KcBaseWindow *master, const QPoint &globalPos) const;
    // Shows the window on screen, restoring it when it is minimised; a
    // hidden docked or united window first moves its shown master's group
    // so that the group with it lies inside the screens.
    virtual void showWindow();
    virtual void hideWindow();

    // The primary screen's available geometry (null without a screen).
    static QRect availableGeometry();
    // The available geometry of every screen, the primary's first: the
    // windows are kept inside their union.
    static QList<QRect> screenAreas();

Q_SIGNALS:
    void signalChangeWindowState(Gui::Window window, Gui::WindowState state);
    void signalActivated();
    void signalVisibleChanged(Gui::Window window, bool visible);
    void signalGeometryChanged(Gui::Window window, QRect geometry);
    void windowClosed();

public Q_SLOTS:
    void show();
    void hide();
    void setVisible(bool visible) override;
    void setHelperColor(QColor color) { helperFill = color; }
    // Paints the skin's pictures afresh, as after a change of skin colour.
    void refreshPictures()
    {
        dropBackground();
        update();
    }
    void slotHelperFinished(bool accepted);

protected:
    // Where the window was taken for a move; (0, 0) when no move runs.
    QPoint dragOffset;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    void dropBackground() { background = QPixmap(); }
    // The window's own pictures at its size, painted once per change.
    const QPixmap &windowPicture();
    void paintWindowPixmaps(QPaintDevice *device) const;

    Gui::Window id = Gui::WindowPlayer;
    int behaviourBits = 0;

private:
    void setCursorOnBorders(const QCursor &cursor);
    void startHelper(int type, const QCursor &cursor, QMouseEvent *press);
    void dragTo(QMouseEvent *event);
    void previewUnion(const QPoint &globalPos);
    void hideOnUnion(QObject *parent, bool hide);
    void changeSides(int newSides);
    // Makes the window translucent only when its pictures leave pixels
    // uncovered or semi-transparent.
    void chooseTranslucency();

    friend class KcDockingGroup;

    QPixmap background;
    // Shared with the windows related to this one.
    std::shared_ptr<KcDockingGroup> docking;
    KcHelperWindow *helper = nullptr;
    QList<QWidget *> containers;
    Qt::MouseButtons moveButtons = Qt::LeftButton;
    Gui::WindowState currentState = Gui::StateFree;
    int sides = 0;
    QColor helperFill;
    bool applyingSkin = false;
    bool moving = false;
    QBoxLayout *central;
    QBoxLayout *horizontalFrame;
    QBoxLayout *verticalFrame;
};

#endif // KCBASEWINDOW_H
