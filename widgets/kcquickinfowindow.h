#ifndef KCQUICKINFOWINDOW_H
#define KCQUICKINFOWINDOW_H

#include "widgets/kcbasewindow.h"

#include <QPointer>

class QPropertyAnimation;
class QTimer;

// The quick-information pop-up (element 1004). Shown, it fades in over
// 1000 ms (animation mode 2; mode 1 also rises by 50 pixels, mode 0 does
// not animate), stays for the interval (2000 ms) and fades out again. A
// press keeps it up until the pointer leaves it. A show while it is up
// counts its time again; a show while it fades out turns the fade back. An
// interval of 0 keeps it up until it is hidden.
// windowOpacity needs a compositor to be seen.
class KcQuickInfoWindow : public KcBaseWindow
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcQuickInfoWindow(QWidget *parent = nullptr);

    // The window's size at its stored position (the current one when none
    // is stored); what the window state keeps.
    QRect targetGeometry() const;
    void setInterval(int milliseconds);
    void setAnimationMode(int mode) { animationMode = mode; }

public Q_SLOTS:
    void setVisible(bool visible) override;
    void onAnimationFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void animate(bool show);
    // A show while shown: the time counts again, a fade-out turns back.
    void showAgain();
    // Counts the time the pop-up stays, unless that time is 0.
    void startHideTimer();

    QTimer *hideTimer;
    int animationMode = 2;
    bool hiding = false;
    bool sliding = false;
    QPoint storedPosition;
    // The running animations, null when none runs.
    QPointer<QPropertyAnimation> fade;
    QPointer<QPropertyAnimation> slide;
};

#endif // KCQUICKINFOWINDOW_H
