#ifndef KCWINDOWSNAP_H
#define KCWINDOWSNAP_H

#include <QList>
#include <QRect>

// The geometry rules of the skinned windows, free of any window: snapping
// to the work area and to another window, the exact touch that docks, and
// the border hit test. Rectangles have inclusive edges.
namespace KcWindowSnap
{
// Borders of the hit test.
enum Border { Left = 1, Top = 2, Right = 4, Bottom = 8 };

// Shifts r onto each work-area edge closer than 6 pixels; snapped tells
// whether any edge did.
QRect toScreen(const QRect &r, const QRect &area, bool *snapped);
// Closes a gap or overlap of up to 5 pixels between r and b where r lies
// above or below b overlapping in columns, or beside it overlapping in rows;
// then lines up the edges across the gap that lie up to 5 pixels apart
// (left, else right ones of stacked windows; top, else bottom ones of
// windows side by side).
QRect toWindow(const QRect &r, const QRect &b);
// True when r and b meet edge to edge and overlap along that edge.
bool touches(const QRect &r, const QRect &b);
// The shift that brings group inside area; a group larger than area along
// a direction keeps its top (left) edge on the area's.
QPoint shiftInside(const QRect &group, const QRect &area);
// The shift that brings group inside the union of areas (the screens' work
// areas): none when it lies inside already, a group partly on each of two
// neighbouring areas included; otherwise the shortest shift that brings it
// inside one area, or inside the band two neighbours form together. A group
// that fits nowhere takes the shortest shift of the single-area rule. No
// areas, no shift.
QPoint shiftInside(const QRect &group, const QList<QRect> &areas);
// The area that holds the largest part of r; the first one when none meets
// it, a null rectangle when there are none.
QRect mostOf(const QRect &r, const QList<QRect> &areas);
// For each of rects, whether it touches the first directly or through a
// chain of others that touch: the docked group a master at rects[0] holds.
QList<bool> joined(const QList<QRect> &rects);
// The places of a docked group whose windows changed size: before holds
// their former rectangles, the master's first, and sizes their new sizes.
// The master keeps its top-left corner; every other window goes against
// the same side of the window it touched before (the first one placed),
// keeping its offset along that side; a window that touched none keeps its
// top-left corner.
QList<QRect> restacked(const QList<QRect> &before, const QList<QSize> &sizes);
// Borders under p in a window of size: left and top 6 pixels wide, right and
// bottom 5. A united window has none, or only the bottom when bottomOnly.
int borderAt(const QPoint &p, const QSize &size, bool united, bool bottomOnly);
} // namespace KcWindowSnap

#endif // KCWINDOWSNAP_H
