#ifndef KCMOUSEGESTURES_H
#define KCMOUSEGESTURES_H

#include <QObject>
#include <QPoint>

class QWidget;

// Recognises straight strokes made with a chosen mouse button over a widget
// and reports each as a Gesture, sent as an int. It watches the widget (and,
// for a scroll area, its viewport) and never eats an event. GUI thread only.
class KcMouseGestures : public QObject
{
    Q_OBJECT
public:
    enum class Gesture { Up = 1, Down = 2, Left = 4, Right = 8 };

    // Watches widget, which also becomes the parent.
    explicit KcMouseGestures(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool enabled = false;
    Qt::MouseButtons buttons = Qt::LeftButton;
    // When not empty, the event must carry at least one of these.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Shortest stroke: horizontal plus vertical distance, in pixels.
    int minimumLength = 100;
    // How straight a stroke must be: the longer side of the spanned
    // rectangle over the stroke's length.
    float ratio = 0.8f;

Q_SIGNALS:
    void activated(int gesture);

private:
    // A release without a counted press measures from the previous one.
    QPoint pressPosition;
};

#endif // KCMOUSEGESTURES_H
