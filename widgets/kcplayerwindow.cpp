/*
 * Sets up the main window through the constructor alone, with the id, flags and behaviour bits
 * that KcBaseWindow works from.
 */
#include "widgets/kcplayerwindow.h"

#include "skins/kcimageutils.h"

KcPlayerWindow::KcPlayerWindow(QWidget *parent) : KcBaseWindow(Qt::Vertical, Qt::Vertical, parent)
{
    id = Gui::WindowPlayer;
    // Adds to the flags the base constructor set.
    setWindowFlags(windowFlags() | Qt::Tool);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    behaviourBits = Movable | Docks | Master | HidesOnDoubleClick;
    setWindowTitle(QStringLiteral("Kestrella"));
    setWindowIcon(
        createIcon(QStringLiteral(":/Images/MainIcon_16.png"), QStringLiteral(":/Images/MainIcon_32.png")));
}
