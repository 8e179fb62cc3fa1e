#ifndef WSTATUS_H
#define WSTATUS_H

#include "widgets/wabstractskinwidget.h"

#include <QList>
#include <QRect>

// A row of symbols cut from the skin's "BasePixmap": the picture is cut at
// columns whose every pixel is exactly "ColorSeparator" (opaque black
// without the property), and each piece between them is one frame,
// addressed by its index from the left. The strip shows up to "Maximum"
// frames, right-aligned, and is "Maximum" times the widest frame wide.
//
// Conventions of the subclasses: 0-9 digits, 10 separator (point or colon),
// 11 minus, 12 blank sign; the playback strip uses 0 stopped, 1 playing,
// 2 paused, 3 stalled. An index without a frame is never appended; one set
// by replaceElement is kept but neither drawn nor measured until a skin has
// a frame for it. GUI thread only.
class WStatus : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    explicit WStatus(QWidget *parent = nullptr);

    void applySkin() override;

    // Appends a frame index when it has a frame and the strip has room.
    void appendElement(int index);
    // Cuts the picture into frames, then trims the elements.
    void parseFrames();
    // Drops elements without a frame, then those past "Maximum" at the end.
    void trimElements();
    // Moves the widget to the element position and sizes it to "Maximum"
    // times the widest frame.
    void updateSize();
    // The right-hand area the shown symbols cover, full height.
    QRect elementsRect() const;

    const QList<int> &elements() const { return shown; }
    const QList<QRect> &frames() const { return cut; }

public Q_SLOTS:
    // Sets the element at pos to index; false for a pos outside the strip.
    bool replaceElement(int pos, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Removes every element and repaints.
    void clearElements();
    // Shows the indexes that have a frame, as many as there is room for;
    // repaints only when that changes what is shown.
    void setElements(const QList<int> &indexes);
    // "Maximum", or more while a subclass asks for room for more frames.
    int maximum() const;
    // Room for at least count frames: the strip grows to the left beyond
    // "Maximum", keeping its right edge; 0 gives "Maximum" back.
    void setLeastRoom(int count);

private:
    int frameWidth(int index) const;

    QList<QRect> cut;
    QList<int> shown;
    int widestFrame = 0;
    int leastRoom = 0;
};

#endif // WSTATUS_H
