#ifndef WCONTAINER_H
#define WCONTAINER_H

#include "widgets/wabstractskinwidget.h"

#include <array>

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

    enum PackMode {
        // Every child side by side over the contents area (the playlist's).
        PackSideBySide = 1,
        // The buttons, labels, line edits and tab bars through their anchor
        // items (they keep their skin place and follow the width by their
        // Alignment), plain widgets as widgets, other skinned widgets left
        // in place. Any value but PackSideBySide packs so.
        PackAnchored = 2,
    };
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
    // The border and base pictures stretched over the whole container, made
    // again only when its size or one of the pictures (a skin colour
    // change recolours them) changed since the last paint.
    const QPixmap &face();

    QHBoxLayout *packLayout = nullptr;
    QWidget *window;
    QPixmap stretched;
    std::array<qint64, 5> stretchedFrom{};
};

#endif // WCONTAINER_H
