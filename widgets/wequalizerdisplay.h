#ifndef WEQUALIZERDISPLAY_H
#define WEQUALIZERDISPLAY_H

#include "widgets/wdisplay.h"

#include <QList>
#include <QPoint>

// The equalizer curve over the skin's "BasePixmap": a polyline through the
// band values in "Color" (maximum at the top) and the pre-amplification
// line in "ColorBackground" (minimum at the top). A left press or drag sets
// the band under the pointer and emits signalValueChanged(index, value); a
// right drag moves the line and emits signalLinePositionChanged(value);
// moving without a button circles the band under the pointer and emits
// signalMouseMoved(index, value). The slots set values from outside without
// signals. Every value stays within [minimum, maximum]; out-of-range band
// indexes and x coordinates only write a debug line. GUI thread only.
class WEqualizerDisplay : public WDisplay
{
    Q_OBJECT
public:
    explicit WEqualizerDisplay(QWidget *parent = nullptr);

    // count bands at the middle of the range; a negative count is ignored.
    void setBandCount(int count);
    void setMinimum(int value);
    void setMaximum(int value);
    // The band under x, or -1 (x outside 0..width, no bands, no width).
    int indexByX(int x) const;

    const QList<int> &bands() const { return values; }
    int minimum() const { return lowest; }
    int maximum() const { return highest; }
    int linePosition() const { return line; }
    int hoveredIndex() const { return hovered; }
    // The curve's points for the current size: the first at x 0, the last at
    // the width, the spare pixels spread over the segments.
    QList<QPoint> curvePoints() const;

Q_SIGNALS:
    void signalValueChanged(int index, int value);
    void signalLinePositionChanged(int value);
    void signalMouseMoved(int index, int value);

public Q_SLOTS:
    void slotSetValue(int index, int value);
    void setLinePosition(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int clamped(int value) const { return qBound(lowest, value, highest); }
    int bandValueAt(int y) const;
    int lineValueAt(int y) const;
    int bandY(int value) const;

    QList<int> values;
    int lowest = 0;
    int highest = 0;
    int line = 0;
    int hovered = -1;
};

#endif // WEQUALIZERDISPLAY_H
