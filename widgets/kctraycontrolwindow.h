#ifndef KCTRAYCONTROLWINDOW_H
#define KCTRAYCONTROLWINDOW_H

#include "widgets/kcbasewindow.h"

// The small control window of the tray (elements 1005-1009). Dragged with
// the left button within 20 pixels of a work-area edge it asks, through
// typeChanged, for the skin variant of that edge (4 left, 8 right, 16 top,
// 2 bottom; 1 floating elsewhere) when the skin has it; the owner re-skins
// it at once and the pointer keeps its relative place on the window.
class KcTrayControlWindow : public KcBaseWindow
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcTrayControlWindow(QWidget *parent = nullptr);

    // Bit set of the variants the skin has (1, 2, 4, 8, 16).
    void setAllowedTypes(int types) { allowedTypes = types; }
    // The first allowed type in the order 1, 2, 4, 8, 16; 1 when none is.
    int type() const;
    void updateType();

Q_SIGNALS:
    void typeChanged(int type);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int allowedTypes = 0;
    double relativeX = 0.0;
    double relativeY = 0.0;
};

#endif // KCTRAYCONTROLWINDOW_H
