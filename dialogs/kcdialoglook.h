#ifndef KCDIALOGLOOK_H
#define KCDIALOGLOOK_H

#include <QPalette>
#include <QRect>

class QWidget;

// The look and the place of the player's own dialogs (settings, track
// information, presets, effects, add station, about, input dialogs): one
// dark palette in the Default skin's colours, readable, with a visible
// focus frame, set on each dialog alone so that the skinned windows and the
// platform's file dialogs keep their own. GUI thread only.
namespace kcdialoglook
{
// The dark palette: light text on the skin's body grey, the skin's blue for
// selections and links, dimmed text for disabled widgets.
QPalette palette();

// Gives dialog (and every child it has now or gets later) the dark palette.
void apply(QWidget *dialog);

// The frame of the given size centred on anchor and moved inside screen (the
// work area of the screen the anchor lies on).
QRect centred(const QSize &size, const QRect &anchor, const QRect &screen);

// Moves dialog so that it opens centred on anchor's frame when anchor is
// shown, else on the primary screen's work area; never off the screen.
void place(QWidget *dialog, const QWidget *anchor);
} // namespace kcdialoglook

#endif // KCDIALOGLOOK_H
