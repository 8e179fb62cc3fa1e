#pragma once

#include <QPainter>
#include <QRectF>

// The player's emblem: a rounded dark tile with an accent disc and a swept
// wing. state: 0 plain, 1 no sound engine, 2 stopped, 3 playing, 4 paused.
void sgDrawEmblem(QPainter &p, const QRectF &r, int state);
