#ifndef KCSTATICIMAGE_H
#define KCSTATICIMAGE_H

#include "widgets/wabstractskinwidget.h"

// A decoration picture: "BasePixmap" at the element position. Without the
// picture the widget is only moved and paints nothing. GUI thread only.
class KcStaticImage : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    using WAbstractSkinWidget::WAbstractSkinWidget;

    void applySkin() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // KCSTATICIMAGE_H
