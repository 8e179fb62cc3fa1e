#ifndef WTOGGLEDBUTTON_H
#define WTOGGLEDBUTTON_H

#include "widgets/wbutton.h"

// The skinned toggle button: a checkable WButton drawn from seven frames of
// "BasePixmap": unchecked normal, hovered, pressed; checked normal,
// hovered, pressed; disabled. It has no fade. It declares no meta-object of
// its own, so its class name stays "WButton": tell it apart with
// dynamic_cast. GUI thread only.
class WToggledButton : public WButton
{
public:
    explicit WToggledButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // WTOGGLEDBUTTON_H
