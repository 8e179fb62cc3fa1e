#ifndef KCTASKBARPOSITION_H
#define KCTASKBARPOSITION_H

#include <QRect>

#include <functional>

// Where the desktop's panel (taskbar) stands: its rectangle and the screen
// edge it is docked to, Qt::AlignLeft, AlignRight, AlignTop or AlignBottom;
// edge 0 means unknown.
struct KcTaskbarPosition {
    QRect rect;
    Qt::Alignment edge;
};

// The panel of the primary screen: the side by which the available area is
// smaller than the screen. Nothing smaller (no panel, or a virtual screen)
// gives edge 0. GUI thread only.
KcTaskbarPosition taskbarPosition();

// Replaces what taskbarPosition answers; an empty function restores the
// screen query. For tests.
void setTaskbarPositionProvider(std::function<KcTaskbarPosition()> provider);

#endif // KCTASKBARPOSITION_H
