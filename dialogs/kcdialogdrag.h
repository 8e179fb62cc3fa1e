#ifndef KCDIALOGDRAG_H
#define KCDIALOGDRAG_H

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a window without a title bar while its body is dragged: the window
// forwards its three mouse handlers here. A press keeps the pointer's offset
// from the frame's top-left corner, a move places the frame so that the
// offset is kept, a release ends the drag. An offset of (0, 0) means no
// drag. GUI thread only.
class KcDialogDrag
{
public:
    void press(const QWidget *window, const QMouseEvent *event);
    void move(QWidget *window, const QMouseEvent *event) const;
    void release() { offset = QPoint(); }

private:
    QPoint offset;
};

#endif // KCDIALOGDRAG_H
