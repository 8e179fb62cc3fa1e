#ifndef KCPLAYLISTWINDOW_H
#define KCPLAYLISTWINDOW_H

#include "widgets/kcbasewindow.h"

// The playlist's skinned window (element 1002): resizable, docks, and
// unites below its master, taking the master's x and width; united it can
// still be resized at its bottom border.
class KcPlaylistWindow : public KcBaseWindow
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcPlaylistWindow(QWidget *parent = nullptr);

    void updateUnitedGeometry() override;
    QRect unitedGeometry(KcBaseWindow *master, const QPoint &globalPos) const override;
};

#endif // KCPLAYLISTWINDOW_H
