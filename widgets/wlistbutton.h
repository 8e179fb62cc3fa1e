#ifndef WLISTBUTTON_H
#define WLISTBUTTON_H

#include "widgets/kcabstractswitchbutton.h"

// A skinned list button: a main key between a previous arrow ("UpPixmap")
// and a next arrow ("DownPixmap"), laid out along the element's orientation;
// every part is a strip of four frames (normal, hovered, pressed, disabled).
// The arrows step through the items without wrapping and are disabled at
// the ends; a click on the main key emits clicked(). On the main key sits
// the current item's cell of "ProgressPixmap": four state columns and one
// row per possible key, the row being the text's place in "DataList" (not
// in the item list). The preset button of the equalizer is one, with
// restrictToKeys set. GUI thread only.
class WListButton : public KcAbstractSwitchButton
{
    Q_OBJECT
public:
    enum Part { NoPart = 0, Previous = 1, Next = 2, Main = 4 };

    explicit WListButton(QWidget *parent = nullptr);

    void applySkin() override;

    // Bits of the parts that take clicks.
    int enabledParts() const { return enabled; }
    // 3 disabled, 2 pressed under the pointer, 1 under the pointer, else 0.
    int partState(Part part) const;
    QRect partRect(Part part) const;

    using KcAbstractSwitchButton::setCurrentIndex;

public Q_SLOTS:
    // Also enables the arrows that lead somewhere; -1 clears the selection
    // and leaves the next arrow to reach the first item.
    void setCurrentIndex(int index, bool notify) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Part partAt(const QPoint &at) const;
    void drawPart(QPainter &painter, int role, Part part) const;

    QRect prevRect;
    QRect mainRect;
    QRect nextRect;
    int enabled = Main;
    Part pressedPart = NoPart;
};

#endif // WLISTBUTTON_H
