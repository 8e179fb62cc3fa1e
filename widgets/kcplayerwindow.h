#ifndef KCPLAYERWINDOW_H
#define KCPLAYERWINDOW_H

#include "widgets/kcbasewindow.h"

// The main skinned window (element 1001): the master the other windows
// dock and unite to; a double click hides it.
class KcPlayerWindow : public KcBaseWindow
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcPlayerWindow(QWidget *parent = nullptr);
};

#endif // KCPLAYERWINDOW_H
