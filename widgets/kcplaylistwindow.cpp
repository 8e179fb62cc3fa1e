/*
 * Sets the playlist window's id, flags and behaviour, and places it when united: at the leader's
 * bottom edge, with the leader's width and its own height. Without a master window,
 * updateUnitedGeometry() leaves the window where it is.
 */
#include "widgets/kcplaylistwindow.h"

KcPlaylistWindow::KcPlaylistWindow(QWidget *parent) : KcBaseWindow(Qt::Vertical, Qt::Vertical, parent)
{
    id = Gui::WindowPlaylist;
    setObjectName(QStringLiteral("Playlist"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_MouseTracking);
    behaviourBits = Movable | Resizable | Docks | TearsOff | ResizesUnitedAtBottom;
}

void KcPlaylistWindow::updateUnitedGeometry()
{
    if (masterWindow())
        setGeometry(unitedGeometry(masterWindow(), QPoint()));
}

QRect KcPlaylistWindow::unitedGeometry(KcBaseWindow *leader, const QPoint &) const
{
    const QRect m = leader->geometry();
    return QRect(m.left(), m.bottom(), m.width(), height());
}
