#ifndef KCDIALOGLOOK_H
#define KCDIALOGLOOK_H

#include <QList>
#include <QPalette>
#include <QRect>

class QApplication;
class QPainter;
class QWidget;

// The look and the place of the player's own dialogs (settings, track
// information, presets, effects, add station, about, input dialogs, message
// boxes) and of the update program: one dark palette in the Default skin's
// colours, readable, with a visible focus frame, set on each dialog alone so
// that the skinned windows and the platform's file dialogs keep their own.
// GUI thread only.
namespace kcdialoglook
{
// Readies the application for the dialogs: their style sheet (framed group
// boxes, the banner's button bar) and palettes that pass from a widget to
// its children also under a style sheet (the player's, or the one a skin
// sets later). Without the latter every widget a style sheet polishes takes
// the application's light palette and a dialog shows dark text on its dark
// ground. Tooltips, anywhere, take the dark palette; check boxes and radio
// buttons are drawn to read on it (KcDialogStyle).
void prepareApplication(QApplication &app);

// The dark palette: light text on the skin's body grey, the skin's blue for
// selections and links, dimmed text for disabled widgets.
QPalette palette();

// Gives dialog (and every child it has now or gets later), the lists of
// suggestions of its completers and the lists its combo boxes drop down the
// dark palette.
void apply(QWidget *dialog);

// A check box in ink, centred in area: a frame, a tick when checked, a bar
// when partly checked. The style's own box is hardly seen on the dark rows
// of a list; this one reads alike on every row, selected or not.
void drawCheckBox(QPainter *painter, const QRect &area, Qt::CheckState state, const QColor &ink);

// The frame of the given size centred on anchor and moved inside screen (the
// work area of the screen the anchor lies on).
QRect centred(const QSize &size, const QRect &anchor, const QRect &screen);

// What a user sees as the player: the player's frame together with every
// other frame joined to it, directly or through another, edge to edge (a
// gap of at most 1 px), like the equalizer and playlist docked under it.
QRect group(const QRect &player, const QList<QRect> &others);

// The window dialog belongs to that is kept on top, or null: its parent's
// window when that is shown and kept on top, else the first shown window
// kept on top that the parent's window holds (the hidden window under the
// player's skinned windows speaks for them). Notices that bypass the
// window manager, menus and tooltips do not count.
QWidget *ownerOnTop(const QWidget *dialog);

// Moves dialog so that it opens centred on anchor (a frame on the screen),
// or on the primary screen's work area when anchor is empty; never off the
// screen. The dialog stays centred, its frame included, while it settles
// its size and the window manager frames it (KcDialogPlacer). A dialog
// whose window is kept on top (ownerOnTop) opens above it: kept on top as
// well and transient for it, so that the window manager keeps it above
// that window also when the window is raised. Call before the dialog shows.
void place(QWidget *dialog, const QRect &anchor);
} // namespace kcdialoglook

#endif // KCDIALOGLOOK_H
