#ifndef WSLIDER_H
#define WSLIDER_H

#include "widgets/wabstractskinwidget.h"

// The skinned value slider: a track ("BasePixmap") drawn unscaled in the
// middle, its filled copy ("ProgressPixmap") up to the thumb's centre, and
// a thumb strip ("ThumbPixmap") of four frames (normal, hovered, pressed,
// disabled). A vertical slider has its maximum at the top.
//
// A left press away from the thumb jumps there and emits
// signalSliderMoved; dragging moves the value (snapping to the snap centre
// when strictly closer than the tolerance) and emits signalSliderMoved
// only. While the slider is held the setters and steps leave the value
// alone, so a value fed from outside never fights a drag. One step is
// trunc(range * change coefficient), at least 1. The wheel steps once per
// 120 units of vertical rotation, summed over events, so fine-grained
// wheels and touchpads step once per notch; a horizontal or zero rotation
// changes nothing. An empty range (maximum equal to minimum) shows no thumb
// and ignores the mouse and the steps. Without a track picture nothing is
// drawn; without a thumb picture the thumb is neither drawn nor hit.
// GUI thread only.
class WSlider : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    explicit WSlider(QWidget *parent = nullptr);

    void applySkin() override;

    int value() const { return currentValue; }
    int minimum() const { return minimumValue; }
    int maximum() const { return maximumValue; }
    Qt::Orientation sliderOrientation() const { return sliderAxis; }
    qreal changeCoef() const { return coefficient; }
    // True from a left press on a non-empty range until the release.
    bool isPressed() const { return pressed; }

    // While dragging, a value v with centre - tolerance < v < centre +
    // tolerance becomes centre; tolerance 0 turns snapping off.
    void setSnap(int centre, int tolerance);
    int snapCentre() const { return snapAt; }
    int snapTolerance() const { return snapWithin; }

    // The thumb frame shown: 0 normal, 1 hovered, 2 pressed, 3 disabled.
    int thumbFrame() const;
    // Where the thumb is drawn and hit; empty without a thumb picture or
    // with an empty range.
    QRect thumbRect() const;

Q_SIGNALS:
    void signalSliderMoved(int value);
    void signalSliderWheeled(int value);
    void signalSliderPressed();
    void signalSliderReleased();
    void signalValueChanged(int value);
    void signalLeave();
    void signalMouseMoved(int value);

public Q_SLOTS:
    void setValue(int value);
    // A range set minimum first may leave the value outside it until the
    // next setValue.
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void slotIncValue();
    void slotDecValue();
    void setOrientation(Qt::Orientation orientation);
    void setChangeCoef(qreal coefficient);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool emptyRange() const { return maximumValue == minimumValue; }
    // Along-axis lengths: the widget's (L) and the thumb's (T).
    int length() const;
    int thumbLength() const;
    int along(const QPoint &point) const;
    // The thumb centre for a value, and the value for an along-axis pixel.
    int valueToPixel(int value) const;
    int pixelToValue(int pixel) const;
    int thumbCentre() const;
    void step(int direction);
    // Shows frame, repainting only when it changes.
    void showFrame(int frame);
    // Repaints the band the thumb and the fill moved through from the
    // centre at oldCentre; nothing when the thumb stayed on its pixel.
    void repaintMove(int oldCentre);

    Qt::Orientation sliderAxis = Qt::Horizontal;
    qreal coefficient = 0.05;
    bool pressed = false;
    int minimumValue = 0;
    int maximumValue = 0;
    int currentValue = 0;
    int snapAt = 0;
    int snapWithin = 0;
    int frame = 0;
    // Vertical wheel rotation not yet turned into a step.
    int wheelRotation = 0;
};

#endif // WSLIDER_H
