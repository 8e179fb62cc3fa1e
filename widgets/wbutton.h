#ifndef WBUTTON_H
#define WBUTTON_H

#include "widgets/wabstracrbutton.h"

#include <QTimeLine>

// The skinned push button: a strip of four frames in "BasePixmap" (normal,
// hovered, pressed, disabled; pressed wins over hovered). When the pointer
// leaves, the hovered frame fades out over the normal one in 500 ms; any
// other change of frame stops the fade. A strip with fewer frames leaves
// the missing states empty; without "BasePixmap" nothing is drawn. The
// toolkit button's signals (clicked(), toggled(bool)) and the base's
// middle and right clicks are its interface. GUI thread only.
class WButton : public WAbstracrButton
{
    Q_OBJECT
public:
    explicit WButton(QWidget *parent = nullptr);
    ~WButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lastFrame = 0;
    int fadingFrame = 0;
    QTimeLine fadeLine;
};

#endif // WBUTTON_H
