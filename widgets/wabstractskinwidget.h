#ifndef WABSTRACTSKINWIDGET_H
#define WABSTRACTSKINWIDGET_H

#include "widgets/kceditablewidget.h"

#include <QWidget>

// Base of the drawn skinned widgets and of the skinned windows. The default
// skin takes the Base pixmap's size as fixed size and moves the widget to
// the element's position. In the editing modes (2, 3) a press selects the
// widget, a drag or the arrow keys move it inside its parent; in mode 1 the
// widget ignores the mouse, so presses reach its parent. GUI thread only.
class WAbstractSkinWidget : public KcEditableWidget<WAbstractSkinWidget, QWidget>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WAbstractSkinWidget(QWidget *parent = nullptr);

    void applySkin() override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#endif // WABSTRACTSKINWIDGET_H
