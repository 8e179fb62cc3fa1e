#pragma once

#include "sgart.h"
#include "sgglyphs.h"

// The Default skin's drawing: window bodies, panels and the pictures of
// each kind of element, all in one style.
namespace sga
{

QFont font(int pixelSize, bool bold = false);
void text(QPainter &p, const QRect &r, const QString &s, int pixelSize, const QColor &c, bool bold = false,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A raised body: vertical gradient, dark outline, light inner rim.
void body(QPainter &p, const QRect &r, bool outline = true);
// A sunken panel: dark fill, shadow on top and left, light edge below.
void inset(QPainter &p, const QRect &r, const QColor &fill);
// A crisp 1 px horizontal rule of a darker and a lighter line.
void rule(QPainter &p, int x1, int x2, int y);

// 4 frames: normal, hovered, pressed, disabled.
SgPixmap button(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground);
// A button of the same 4 frames that bears the player's emblem in the accent
// colour (grey when disabled): it stands for the player window.
SgPixmap emblemButton(SgArt &art, QSize frame, const QImage &ground);
// Title-bar buttons: flat at rest, a round well on hover and press.
SgPixmap flatButton(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground);
// 7 frames: off (normal, hovered, pressed), on (the same), disabled.
SgPixmap toggle(SgArt &art, QSize frame, SgGlyph glyph, const QImage &ground);

// Slider track and its filled copy (same size), and a 4-frame thumb.
SgPixmap track(SgArt &art, const QString &role, QSize size, Qt::Orientation o, bool filled,
               const QImage &ground);
SgPixmap thumb(SgArt &art, QSize frame, Qt::Orientation o, const QImage &ground);

// Seven-segment symbols for the status strips: frames 0-9 digits, then
// (extras >= 1) the colon or point, (extras >= 2) minus and (extras >= 3) blank.
SgPixmap digits(SgArt &art, QSize digit, int separatorWidth, int extras, bool colon, const QColor &ground);
// Playback state: stopped, playing, paused, stalled.
SgPixmap playbackStates(SgArt &art, QSize frame, const QColor &ground);
// Star grid: columns empty, preview, rated, inactive; rows 1..count.
SgPixmap stars(SgArt &art, QSize cell, int count, const QImage &ground);
void star(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge);

} // namespace sga
