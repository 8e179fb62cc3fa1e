#ifndef WABSTRACRBUTTON_H
#define WABSTRACRBUTTON_H

#include "widgets/kceditablewidget.h"
#include "widgets/kcskinlayoutitem.h"

#include <QToolButton>

class QMenu;

// Base of the skinned buttons: a tool button with the skin contract and a
// layout-item facet. Containers put the facet into their layouts; each
// layout pass then runs the anchoring rule (setGeometry), which keeps the
// button at its skin position and moves it by the parent's change of width
// according to the element's Alignment: 1 back to the position, 2 by the
// change, 132 by half of it, 8 back to the position and the right edge by
// half of it, anything else stays. The rectangle a layout offers is ignored.
//
// A left click emits clicked(); a middle or right click released over the
// button emits signalMiddleClicked() / signalRightClicked(). A button with
// a menu runs it modally below itself on release; the button may be deleted
// while the menu runs (a skin switch), which the release handling survives.
// Owned by its parent widget: a layout holding the facet must give it back
// (takeAt) before it is deleted. GUI thread only.
class WAbstracrButton : public KcEditableWidget<WAbstracrButton, KcSkinLayoutItem<QToolButton>>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WAbstracrButton(QWidget *parent = nullptr);

    void applySkin() override;

    bool isHovered() const { return hovered; }
    // The menu shown on release; not owned, null for none.
    void setMenu(QMenu *menu) { buttonMenu = menu; }
    QMenu *menu() const { return buttonMenu; }

Q_SIGNALS:
    void signalMiddleClicked();
    void signalRightClicked();
    void signalSelected();
    void signalMoved();
    void mouseReleased();

public Q_SLOTS:
    void setToolTip(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override = 0;

    // Number of state images side by side in the Base pixmap; 0 reads as 1.
    int frameCount = 0;

private:
    Qt::MouseButtons pressedButtons;
    QMenu *buttonMenu = nullptr;
    bool hovered = false;
};

#endif // WABSTRACRBUTTON_H
