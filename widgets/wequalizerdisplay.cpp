/*
 * Maps band values and one extra line level to pixels and back, so that the pointer can edit a
 * curve drawn over the skin picture. The mouse handlers turn x into a band through indexByX and y
 * into a value through bandValueAt or lineValueAt, store it, emit and request a repaint;
 * paintEvent then reads the stored state through curvePoints. The two vertical scales run in
 * opposite directions. Set the range before the band count, since new bands start at its middle.
 */
#include "widgets/wequalizerdisplay.h"

#include "skins/keskinproperty.h"
#include "widgets/kcwidgetslog.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

WEqualizerDisplay::WEqualizerDisplay(QWidget *parent) : WDisplay(parent)
{
    // Without tracking Qt delivers moves only while a button is held, and hovering would circle no
    // band.
    setMouseTracking(true);
}

void WEqualizerDisplay::setBandCount(int count)
{
    if (count < 0)
        return;
    // Later range changes clamp the bands but do not recentre them: ten bands made in 0..0 stay at
    // 0 when the maximum becomes 100.
    values = QList<int>(count, (lowest + highest) / 2);
    update();
}

void WEqualizerDisplay::setMinimum(int value)
{
    // The minimum cannot pass the maximum: from the initial 0..0, setMinimum(10) leaves 0 until
    // setMaximum has raised the top.
    lowest = qMin(value, highest);
    for (int &band : values)
        band = qMax(band, lowest);
    update();
}

void WEqualizerDisplay::setMaximum(int value)
{
    highest = qMax(value, lowest);
    for (int &band : values)
        band = qMin(band, highest);
    update();
}

void WEqualizerDisplay::slotSetValue(int index, int value)
{
    if (index < 0 || index >= values.size()) {
        qCWarning(lcWidgets).nospace().noquote() << "WEqualizerDisplay::slotSetValue: INDEX = " << index;
        return;
    }
    values[index] = clamped(value);
    update();
}

void WEqualizerDisplay::setLinePosition(int value)
{
    line = clamped(value);
    update();
}

int WEqualizerDisplay::indexByX(int x) const
{
    const int w = width();
    if (x < 0 || x > w) {
        qCWarning(lcWidgets).nospace().noquote() << "WEqualizerDisplay::indexByX: x out of range ! x = " << x;
        return -1;
    }
    const qsizetype n = values.size();
    if (n == 0)
        return -1;
    if (n == 1)
        return 0;
    if (w <= 0)
        return -1;
    // The added half rounds to the nearest band point: at width 100 with five bands, x 12 gives
    // 0.98 and band 0, x 13 gives 1.02 and band 1.
    const float position = float(x) / float(w) * float(n - 1) + 0.5f;
    return int(std::floor(position));
}

int WEqualizerDisplay::bandValueAt(int y) const
{
    const int h = qMax(1, height());
    if (y < 0)
        return highest;
    if (y > height())
        return lowest;
    // Inverse of bandY: for -20..20 at height 100, y 25 gives 20 - 40 * 25 / 100 = 10.
    return clamped(int(highest - qint64(highest - lowest) * y / h));
}

int WEqualizerDisplay::lineValueAt(int y) const
{
    const int h = qMax(1, height());
    if (y < 0)
        return lowest;
    if (y > height())
        return highest;
    // Runs the other way from bandValueAt: with the same range and height, y 25 gives -10.
    return clamped(int(lowest - qint64(y) * (lowest - highest) / h));
}

int WEqualizerDisplay::bandY(int value) const
{
    const int H = height();
    // An empty range would divide by zero below, so the curve sits at half height.
    if (lowest == highest)
        return H / 2;
    return int(qBound(qint64(0), qint64(H) * (highest - value) / (highest - lowest), qint64(H)));
}

QList<QPoint> WEqualizerDisplay::curvePoints() const
{
    const int W = width();
    const qsizetype n = values.size();
    QList<QPoint> points;
    if (n < 2) {
        if (n == 1)
            points << QPoint(0, bandY(values.first())) << QPoint(W, bandY(values.first()));
        return points;
    }
    // Whole-pixel steps leave r spare pixels, handed out one at a time as the accumulator passes
    // 1. Width 100 with nine bands gives s 12, r 4 and f 0.5, so the points fall at 0, 12, 25, 37,
    // 50, 62, 75, 87 and 100.
    const int s = W / int(n - 1);
    const int r = W - int(n - 1) * s;
    const float f = float(r) / float(n - 1);
    points << QPoint(0, bandY(values.first()));
    int x = s;
    float accumulator = f;
    for (qsizetype i = 1; i < n - 1; ++i) {
        const int t = int(accumulator);
        if (t > 0) {
            x += t;
            accumulator -= float(t);
        }
        accumulator += f;
        points << QPoint(x, bandY(values.at(i)));
        x += s;
    }
    points << QPoint(W, bandY(values.last()));
    return points;
}

void WEqualizerDisplay::mousePressEvent(QMouseEvent *event)
{
    WDisplay::mousePressEvent(event);
    if (!(event->buttons() & Qt::LeftButton) || values.isEmpty())
        return;
    const QPoint at = event->position().toPoint();
    const int index = indexByX(at.x());
    if (index < 0)
        return;
    values[index] = bandValueAt(at.y());
    Q_EMIT signalValueChanged(index, values.at(index));
    update();
}

void WEqualizerDisplay::mouseMoveEvent(QMouseEvent *event)
{
    WDisplay::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons();
    if ((buttons & Qt::LeftButton) || buttons == Qt::NoButton) {
        // A drag may leave the widget sideways; testing x here keeps indexByX from logging a
        // warning for each such move.
        if (values.isEmpty() || at.x() < 0 || at.x() > width())
            return;
        const int index = indexByX(at.x());
        if (index < 0)
            return;
        hovered = index;
        if (buttons & Qt::LeftButton) {
            values[index] = bandValueAt(at.y());
            Q_EMIT signalValueChanged(index, values.at(index));
        } else {
            Q_EMIT signalMouseMoved(index, values.at(index));
        }
    } else if (buttons & Qt::RightButton) {
        line = lineValueAt(at.y());
        Q_EMIT signalLinePositionChanged(line);
    }
    update();
}

void WEqualizerDisplay::leaveEvent(QEvent *event)
{
    WDisplay::leaveEvent(event);
    hovered = -1;
    update();
}

void WEqualizerDisplay::paintEvent(QPaintEvent *event)
{
    WDisplay::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width(), H = height();
    int lineY = H / 2;
    if (lowest != highest)
        lineY = int(qBound(qint64(0), qint64(H) * (line - lowest) / (highest - lowest), qint64(H)));
    painter.setPen(property(SkinPropertyColorBackground).value<QColor>());
    painter.drawLine(0, lineY, W, lineY);
    painter.setPen(property(SkinPropertyColor).value<QColor>());
    if (values.isEmpty()) {
        painter.drawLine(0, H / 2, W, H / 2);
        return;
    }
    const QList<QPoint> points = curvePoints();
    painter.drawPolyline(points.constData(), int(points.size()));
    // hovered can outlast a setBandCount that made fewer bands, so it is checked before it indexes
    // the points.
    if (hovered >= 0 && hovered < points.size())
        painter.drawEllipse(QPointF(points.at(hovered)), 2, 2);
}
