#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The symbols on the skin's buttons, drawn as vector shapes into a square
// centred in a box.
enum class SgGlyph {
    Play,
    Pause,
    Stop,
    Prev,
    Next,
    Eject,
    Close,
    Minimize,
    Menu,
    Playlist,
    Equalizer,
    Pin,
    Repeat,
    Shuffle,
    Speaker,
    Settings,
    Info,
    Record,
    Plus,
    Minus,
    Dots,
    Sort,
    Left,
    Right,
    Library,
    Window,
    Power,
    Copy,
    Up,
    Down,
    None
};

void sgDrawGlyph(QPainter &p, const QRectF &box, SgGlyph glyph, const QColor &colour);
