#ifndef WCONTAINER_H
#define WCONTAINER_H

#include "widgets/wabstractskinwidget.h"

class QHBoxLayout;

// A skinned panel of a window: a frame of Header, Footer, Left and Right
// pictures around the Base picture, the borders kept as contents margins.
// It asks its window to place it (by its Index) and lays out its children
// with pack. The Base fixes its size unless its style lets it grow along
// its direction up to 10000 pixels. Mouse input always passes on to the
// window, so windows are dragged and resized through their containers.
// GUI thread only.
class WContainer : public WAbstractSkinWidget
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit WContainer(QWidget *parent = nullptr);

    // 1: every child side by side over the contents area. Otherwise the
    // buttons, labels, line edits and tab bars through their anchor items
    // (they keep their skin place and follow the width by their Alignment),
    // plain widgets as widgets, and other skinned widgets left in place.
    virtual void pack(int mode);
    // The header, footer, left and right containers (2003-2006).
    bool isBorderContainer() const;

    void applySkin() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QHBoxLayout *packLayout = nullptr;
    QWidget *window;
};

#endif // WCONTAINER_H
