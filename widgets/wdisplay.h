#ifndef WDISPLAY_H
#define WDISPLAY_H

#include "widgets/kceditablewidget.h"
#include "widgets/kcvisualizationwidget.h"

// A visualization surface dressed by the skin: "BasePixmap" gives its size
// and picture at the element position; without one it paints as the host.
// It keeps every mouse event, in every mode, so none reaches the window
// below; in the editing modes (2, 3) a press selects and a drag or an
// arrow key moves it. GUI thread only.
class WDisplay : public KcEditableWidget<WDisplay, KcVisualizationWidget>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WDisplay(QWidget *parent = nullptr);

    void applySkin() override;

Q_SIGNALS:
    void signalSelected();
    void signalMoved();
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // WDISPLAY_H
