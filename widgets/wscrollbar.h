#ifndef WSCROLLBAR_H
#define WSCROLLBAR_H

#include "widgets/kceditablewidget.h"

#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

// The skinned scroll bar: a background ("BasePixmap", stretched over the
// bar by its regions), arrows ("UpPixmap", "DownPixmap") at the ends and a
// thumb of fixed size ("ThumbPixmap"), each strip of four frames (normal,
// hovered, pressed, disabled). "Overlap" lets the thumb cover that many
// pixels of each arrow. A skin that lacks any of the four pictures leaves
// painting and the mouse to the toolkit's scroll bar; wheel and keys are
// always the toolkit's.
//
// A click on an arrow moves one step (range * 0.002, at least 1) and,
// while held, repeats every 20 ms with the step growing by 0.01 % of the
// range each time. The repeat ends with the button's release, with the
// bar hidden or its window deactivated (where a release may never come),
// and as soon as the range cannot move. A click on the track jumps there; the thumb is dragged.
// Its size and place come from the scroll area that holds it, so
// applySkin only repaints. GUI thread only.
class WScrollBar : public KcEditableWidget<WScrollBar, QScrollBar>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WScrollBar(QWidget *parent = nullptr);

    using QScrollBar::orientation;

    void applySkin() override;
    QSize sizeHint() const override;

    // The frames shown: 0 normal, 1 hovered, 2 pressed, 3 disabled.
    int upFrame() const { return frames[Up]; }
    int downFrame() const { return frames[Down]; }
    int thumbFrame() const { return frames[Thumb]; }
    QRect upRect() const;
    QRect downRect() const;
    QRect thumbRect() const;

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Its scroll area places the bar, so keys scroll it in every mode.
    void keyPressEvent(QKeyEvent *event) override { QScrollBar::keyPressEvent(event); }

private Q_SLOTS:
    void slotContinueScroll();

private:
    enum Part { Up, Down, Thumb };

    // True when the skin holds all four pictures.
    bool skinned() const;
    bool usable() const { return isEnabled() && maximum() != minimum(); }
    QSize stripFrame(int role) const;
    int alongSize(const QSize &size) const;
    int along(const QPoint &point) const;
    // The value for a click on the track.
    int valueAt(int pixel) const;
    // range * coefficient, truncated, at least 1.
    int stepOf(double coefficient) const;
    void setFrames(int frame);
    // Shows hover frames for the pointer at point: 1 over a part, 2 over an
    // arrow while the left button is held.
    void hoverAt(const QPoint &point, bool leftHeld);
    void stopRepeat();
    // A press whose release will not come: the repeat and a drag end, the
    // pressed frames go.
    void dropPress();

    int frames[3] = {0, 0, 0};
    double stepCoefficient = 0.002;
    // The running repeat's coefficient; 0 when none runs.
    double repeatCoefficient = 0;
    int direction = 1;
    QTimer repeatTimer;
    // The background stretched to the bar's size, drawn again on a resize
    // or a new skin.
    QPixmap background;
};

#endif // WSCROLLBAR_H
