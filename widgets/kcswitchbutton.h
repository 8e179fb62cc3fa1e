#ifndef KCSWITCHBUTTON_H
#define KCSWITCHBUTTON_H

#include "widgets/kcabstractswitchbutton.h"

// A skinned button that steps to the next of its items at every left click,
// wrapping around, and emits currentIndexChanged, currentTextChanged and
// clicked() in that order. Its face is frame "state" of "BasePixmap" (four
// frames: normal, hovered, pressed, disabled) with the current item's cell
// of "ProgressPixmap" (four state columns, one row per item) centred on it.
// A disabled button shows frame 3 and ignores clicks. GUI thread only.
class KcSwitchButton : public KcAbstractSwitchButton
{
    Q_OBJECT
public:
    explicit KcSwitchButton(QWidget *parent = nullptr);

    void applySkin() override;

    // 3 disabled; 2 pressed with the pointer inside, 1 inside, 0 outside.
    int state() const;

    using KcAbstractSwitchButton::setCurrentIndex;

public Q_SLOTS:
    // The items of the skin's "DataList"; the first becomes current (with
    // signals) when none was.
    void setDataFromPosibleKeys() override;
    // Selects index, wrapping past either end; the signals are always
    // emitted. Nothing happens without items.
    void setCurrentIndex(int index) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pressed = false;
};

#endif // KCSWITCHBUTTON_H
