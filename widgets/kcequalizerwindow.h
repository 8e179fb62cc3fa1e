#ifndef KCEQUALIZERWINDOW_H
#define KCEQUALIZERWINDOW_H

#include "widgets/kcbasewindow.h"

class QTimeLine;

// The equalizer's skinned window (element 1003). United, it sits beside its
// master, centred on it, on the side its unite sides name (right 1, left 4)
// and sharing one column with it. openWindow slides it out from behind the
// master over 1400 ms (on its other side when the named one would leave the
// screens) and closeWindow slides it back and hides it; while a
// slide runs the window cannot be moved and further open or close requests
// do nothing. Without a master it simply shows and hides.
class KcEqualizerWindow : public KcBaseWindow
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcEqualizerWindow(QWidget *parent = nullptr);

    void openWindow() override;
    void closeWindow() override;
    void updateUnitedGeometry() override;
    void checkUniteSide(KcBaseWindow *master, const QPoint &globalPos) override;
    QRect unitedGeometry(KcBaseWindow *master, const QPoint &globalPos) const override;

    bool isSliding() const { return slideMode != 0; }
    QTimeLine *timeLine() const { return slide; }

public Q_SLOTS:
    void slotAnimationValueChanged(qreal value);

private:
    int centredTop(const QRect &master) const;
    // Whether the window, united beside master on its right (else left)
    // side, lies inside the screens.
    bool fitsBeside(const QRect &master, bool right) const;

    QTimeLine *slide;
    int slideMode = 0;
    int slideDistance = 0;
};

#endif // KCEQUALIZERWINDOW_H
