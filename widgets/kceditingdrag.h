#ifndef KCEDITINGDRAG_H
#define KCEDITINGDRAG_H

#include <QPoint>

class KaSkinable;
class QMouseEvent;
class QWidget;

// The editing-mode drag every skinned widget shares. In an editing mode a
// press selects the widget and takes hold of it at the pressed point, a
// move carries it so that this point stays under the pointer (only while
// the pointer lies inside the parent; outside it the widget waits at its
// last place), a release lets go, and an arrow key moves it by one pixel.
// Each step answers whether it acted, so KcEditableWidget emits the
// widget's signals and the widget decides what its toolkit class sees of
// the event. GUI thread only.
class KcEditingDrag
{
public:
    // widget and skinable are the same object, which owns the drag.
    KcEditingDrag(QWidget *widget, KaSkinable *skinable);

    // True in an editing mode: the widget is selected, held and repainted.
    bool press(const QMouseEvent *event);
    // True when the widget was moved.
    bool move(const QMouseEvent *event);
    // True in an editing mode: the widget is let go.
    bool release();
    // True when key is an arrow and the widget, in an editing mode, moved.
    bool key(int key);
    bool isHeld() const { return !heldAt.isNull(); }

private:
    QWidget *widget;
    KaSkinable *skinable;
    // The press position of a running drag; (0, 0) when none runs.
    QPoint heldAt;
};

#endif // KCEDITINGDRAG_H
