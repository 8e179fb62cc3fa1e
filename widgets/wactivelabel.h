#ifndef WACTIVELABEL_H
#define WACTIVELABEL_H

#include "widgets/wlabel.h"

// A skinned label that emits signalClicked() when the left button is
// released on it.
class WActiveLabel : public WLabel
{
    Q_OBJECT
public:
    using WLabel::WLabel;

Q_SIGNALS:
    void signalClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // WACTIVELABEL_H
