#ifndef TRAYFRAMES_H
#define TRAYFRAMES_H

#include <QIcon>
#include <QPixmap>

// The tray icon's pictures: a strip of four frames of equal width side by
// side (1 no sound engine, 2 stopped, 3 playing, 4 paused). Pure functions;
// GUI thread (pixmaps).
namespace trayframes
{

// Frame n (1..4) of the strip: the n-th quarter of its width at full height.
// A strip narrower than 4 pixels gives an empty frame.
QPixmap trayFrame(const QPixmap &strip, int n);
// The frame of a KePlaybackState: 2 stopped, 3 playing, 4 paused; 1 for
// any other state and for no sound engine (0).
int frameOfState(int state);
// The frame itself and copies scaled to 32 x 32 and 48 x 48.
QIcon trayIcon(const QPixmap &frame);

} // namespace trayframes

#endif // TRAYFRAMES_H
