#ifndef KCHELPERWINDOW_H
#define KCHELPERWINDOW_H

#include <QColor>
#include <QWidget>

class KcBaseWindow;

// The frame that stands in for a skinned window while it is moved (type 1,
// a tinted rectangle) or resized (type 2, an outline). The window posts the
// press to it; from then on the frame takes the pointer and the keyboard
// (on X11 a frame shown mid-drag has no focus, so Escape needs the grab)
// and follows the pointer alone. A release ends the drag with
// signalMoveFinish(true), Escape with signalMoveFinish(false); the window
// then takes the frame's geometry or keeps its own, and deletes the frame.
// A resize keeps the frame at least one pixel larger than the minimum of
// the window's central layout. GUI thread only.
class KcHelperWindow : public QWidget
{
    Q_OBJECT
public:
    enum Type { Move = 1, Resize = 2 };

    KcHelperWindow(KcBaseWindow *window, int type, QWidget *parent = nullptr);

    int type() const { return helperType; }
    void setColor(const QColor &color) { colour = color; }

Q_SIGNALS:
    void signalMoveFinish(bool accepted);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void endGrab();

    QPoint dragOffset;
    QColor colour;
    int helperType;
    int edges = 0;
    KcBaseWindow *window;
};

#endif // KCHELPERWINDOW_H
