#pragma once

#include "sgmodel.h"

#include <functional>
#include <QPainter>
#include <QSet>

// Makes skin pictures: lays frames and cells out, paints each through a
// callback, or, in the probe palette, fills each frame with one flat colour
// of its own and records it. Every picture is opaque.
class SgArt
{
public:
    using FramePainter = std::function<void(QPainter &, const QRect &, int frame)>;
    using CellPainter = std::function<void(QPainter &, const QRect &, int column, int row)>;

    explicit SgArt(bool probe);

    bool probe() const { return m_probe; }
    // Pictures drawn over varying rows (playlist marks) start transparent
    // instead of opaque; probe pictures stay flat and opaque.
    void setTransparent(bool transparent) { m_transparent = transparent; }

    // ground: a frame-sized picture put under every frame first (the window
    // picture behind the element), so rounded corners blend into it.
    SgPixmap single(const QString &role, QSize size, const FramePainter &paint, const QImage &ground = {});
    SgPixmap frames(const QString &role, QSize frame, int count, Qt::Orientation direction,
                    const FramePainter &paint, const QImage &ground = {});
    SgPixmap grid(const QString &role, QSize cell, int columns, int rows, const CellPainter &paint);
    // Frames side by side with one column of the separator colour between
    // two frames, as the status strips cut them.
    SgPixmap separated(const QString &role, const QList<int> &widths, int height, const QColor &separator,
                       const FramePainter &paint);

    // Next flat probe colour: saturated, distinct from every earlier one.
    QColor nextProbeColour();

    static QPainter *begin(QPainter &painter, QImage &image);

private:
    QColor fill(QPainter &p, const QRect &r);

    QImage canvas(int width, int height, const QColor &fill) const;

    bool m_probe;
    bool m_transparent = false;
    int m_probeIndex = 0;
    QSet<QRgb> m_used;
};
